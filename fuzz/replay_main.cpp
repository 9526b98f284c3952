// Stands in for libFuzzer in builds without it: feeds every file of the named folders to the target once.

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/os/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
  int inputs = 0;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') continue;
    const std::string folder = korvo::os::AsDirectory(argv[i]);
    for (const korvo::os::FileInfo& file : korvo::os::ListDirectory(folder)) {
      const auto input = korvo::os::ReadFile(folder + file.name);
      if (!input) return 1;
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input->data()), input->size());
      ++inputs;
    }
  }
  std::printf("replayed %d inputs\n", inputs);
  return inputs > 0 ? 0 : 1;
}
