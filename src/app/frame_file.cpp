/*
 * Publishes the frame number and input tally by filling a side file and renaming it over the real
 * one, first with zeros at construction and then on each Write.
 */
#include "app/frame_file.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

namespace app {

FrameFile::FrameFile(std::string path) : path_(std::move(path)), partial_(path_ + ".part") {
  Write(0, {});
}

void FrameFile::Write(int frame, const LiveInput::Tally& fed) {
  std::FILE* f = std::fopen(partial_.c_str(), "w");
  if (!f) throw std::runtime_error(partial_ + ": cannot be written");
  std::fprintf(f, "{\"frame\": %d, \"presses\": %d, \"moves\": %d, \"releases\": %d}\n", frame, fed.presses, fed.moves,
               fed.releases);
  // Closing flushes the buffered text, so a failed write shows here, before the rename could
  // replace the last good file.
  const bool written = std::fclose(f) == 0;
  if (!written || std::rename(partial_.c_str(), path_.c_str()) != 0)
    throw std::runtime_error(path_ + ": cannot be written");
}

}  // namespace app
