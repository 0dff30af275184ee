// Runs a fuzz target's entry point over saved inputs without libFuzzer, so a build with any
// compiler replays fuzz/regressions/ as a plain test. Takes the same command line as a libFuzzer
// program replaying inputs: options start with '-' (only -malloc_limit_mb is used), the rest are
// files or folders of files.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define REGRESSIONS_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define REGRESSIONS_UNDER_ASAN 1
#endif

namespace {

size_t MallocLimit = 0;  // bytes; 0 for none

}  // namespace

#ifndef REGRESSIONS_UNDER_ASAN
// The fuzz run stops a reader that asks for more than -malloc_limit_mb in one allocation; without
// ASan (whose max_allocation_size_mb does it there) the same limit is kept here.
void* operator new(size_t size) {
  if (MallocLimit && size > MallocLimit) {
    std::fprintf(stderr, "==regressions== one allocation of %zu bytes, over the limit of %zu\n",
                 size, MallocLimit);
    std::abort();
  }
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) {
  return operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
  std::free(p);
}
#endif

int main(int argc, char** argv) {
  std::vector<std::filesystem::path> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("-malloc_limit_mb=", 0) == 0) {
      MallocLimit = std::strtoull(arg.c_str() + 17, nullptr, 10) << 20;
    } else if (arg[0] == '-') {
      continue;
    } else if (std::filesystem::is_directory(arg)) {
      for (const auto& entry : std::filesystem::directory_iterator(arg))
        if (entry.is_regular_file()) files.push_back(entry.path());
    } else {
      files.push_back(arg);
    }
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", file.c_str());
      return 1;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    std::printf("%s (%zu bytes)\n", file.c_str(), bytes.size());
    std::fflush(stdout);
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  }
  std::printf("%zu inputs ran\n", files.size());
  return 0;
}
