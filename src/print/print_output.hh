// Where composed print records go: the print buffer, or a spool file that
// a print command may then be given.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace jo {

struct Buffer;
struct Editor;
class ScratchFile;

class PrintOutput {
 public:
  virtual ~PrintOutput() = default;
  // One record, delivered as a whole.
  virtual void deliver(std::string_view record) = 0;
  // The end of a page: a good moment to pass on what was gathered.
  virtual void flush() {}
};

// Each record becomes lines at the end of the buffer (split at line feeds;
// a record that ends in one gives no empty line after it).
class BufferOutput final : public PrintOutput {
 public:
  BufferOutput(Editor& ed, Buffer& bp) : ed_(ed), bp_(bp) {}
  ~BufferOutput() override { flush(); }
  void deliver(std::string_view record) override;
  void flush() override;

 private:
  Editor& ed_;
  Buffer& bp_;
  std::string pending_;
};

// The bytes as they are. A spool file without a name of the driver's is a
// temporary file, removed again unless keep() is called.
class SpoolOutput final : public PrintOutput {
 public:
  // Null with the name tried in path when the file cannot be made, or is
  // not a regular file, or is the printed buffer's own file.
  static std::unique_ptr<SpoolOutput> open(Editor& ed, const std::string& given, const std::string& printedFile,
                                           std::string& path);
  ~SpoolOutput() override;
  void deliver(std::string_view record) override;
  // False when a write failed.
  bool close();
  const std::string& path() const { return path_; }
  void keep();
  // Done with: a temporary file goes, one the driver named stays.
  void remove();

 private:
  SpoolOutput() = default;
  std::FILE* fp_ = nullptr;
  std::string path_;
  std::unique_ptr<ScratchFile> temp_;
  bool failed_ = false;
};

}  // namespace jo
