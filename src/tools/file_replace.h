#pragma once
// Replaces a file's content the way an authoring tool must: the new text is
// written into a fresh file beside the target, checked, given the target's
// permission bits, and only then moved over it, so a failure at any point
// leaves the old file whole and no partial file behind. A target that is a
// symbolic link is written through: the file it points to gets the new
// content and the link stays a link.

#include <functional>
#include <string>

// `check` is called with the written partial file before it replaces the
// target; it throws to refuse it. Throws std::runtime_error (or what
// `check` threw) when nothing was replaced.
void ReplaceFileText(const std::string& target, const std::string& text,
                     const std::function<void(const std::string& partial)>& check);
