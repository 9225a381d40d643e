/*
 * Gives each test its own directory under the system temporary folder, named from two
 * random_device draws. The directory is created at construction and removed with all its contents
 * at destruction, with removal errors ignored. Write creates missing parent folders and returns
 * the full path, Read returns a file's bytes, and Pattern makes repeatable binary test data.
 */
#pragma once
// A private folder for one test, removed afterwards.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace quillon::test {

class TempFolder {
 public:
  TempFolder() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("quillon-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Returns a string path rather than a filesystem path.
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

  std::string Write(const std::string& name, const std::string& content) const {
    const std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return file.string();
  }
  static std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path path_;
};

inline std::string Pattern(std::size_t size) {
  std::string data(size, '\0');
  // Adding i / 256 keeps the bytes from repeating every 256: i = 1 gives 7, and i = 256 gives
  // (1792 + 1) & 0xFF = 1.
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
  return data;
}

}  // namespace quillon::test
