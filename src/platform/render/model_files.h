#pragma once
// The files one glTF model is made of: the model file and the buffers its
// URIs name. Level data names models, so whoever ships or edits a level
// chooses these files; the reader keeps what they can make the game read
// within bounds:
//  - only regular files are read (a directory, a FIFO or a device is refused
//    before any byte is read, so nothing blocks);
//  - the model file and every file it names share one byte budget, checked
//    against each file's size before it is read;
//  - a URI must stay inside the model's folder: no absolute path, no ".."
//    leading out, no link that resolves outside it. A refused URI is not
//    opened.

#include <cstddef>
#include <string>
#include <vector>

namespace eng {

class ModelFiles {
public:
  ModelFiles(const std::string& modelPath, std::size_t maxBytes);

  // The model file's bytes; throws ModelError naming it and the reason.
  std::vector<unsigned char> ReadModel();

  // The folder URIs are resolved against (absolute, no trailing slash).
  const std::string& Folder() const { return folder_; }

  // Whether `path`, the model's folder joined with a URI, names a file the
  // model may read. False for a file that is not there; false with Refusal()
  // set for one outside the folder.
  bool MayRead(const std::string& path);
  // Reads such a file; false with Refusal() set when it cannot or must not.
  bool Read(const std::string& path, std::vector<unsigned char>& out);

  // Why the first refused URI was refused ("" when none was), and that URI.
  const std::string& Refusal() const { return refusal_; }
  const std::string& RefusedUri() const { return refusedUri_; }

private:
  bool Refuse(const std::string& uri, const std::string& why);
  // Reads a regular file within the budget; `why` says what went wrong.
  bool ReadRegular(const std::string& path, std::vector<unsigned char>& out, std::string& why);

  std::string modelPath_;
  std::string folder_;
  std::size_t maxBytes_;
  std::size_t used_ = 0;
  std::string refusal_;
  std::string refusedUri_;
};

}  // namespace eng
