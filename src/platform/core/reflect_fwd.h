#pragma once
// What a component or record header needs to declare its authored fields:
//   static void Reflect(eng::TypeBuilder<Carriage>& t);       (a component)
//   static void Reflect(eng::StructBuilder<Pool>& b);          (a plain record)
// The bodies live in the folder's registration file, the only place that
// includes the field codec (and JSON with it).

namespace eng {

template <class T>
class TypeBuilder;
template <class S>
class StructBuilder;

}  // namespace eng
