// Replays decks through the reader's fuzz target without libFuzzer: each
// argument is a deck, or a folder whose .inp files are decks, handed to
// LLVMFuzzerTestOneInput one at a time. Built by the ordinary compiler with
// the engine, so a change that breaks the target breaks the build, and run by
// ctest over the target's seed corpus (the decks tools/fuzz_reader.sh seeds it
// with), under the sanitizers in their build. A fault of the target ends the
// process (a trap or a sanitizer report); otherwise it prints the number of
// decks replayed and exits 0, or 1 when an argument holds no deck.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

// The decks an argument names, in name order so that a replay repeats.
std::vector<fs::path> decks_of(const fs::path& argument) {
  std::vector<fs::path> decks;
  if (fs::is_directory(argument)) {
    for (const fs::directory_entry& entry : fs::directory_iterator(argument)) {
      if (entry.is_regular_file() && entry.path().extension() == ".inp") decks.push_back(entry.path());
    }
    std::sort(decks.begin(), decks.end());
  } else if (fs::is_regular_file(argument)) {
    decks.push_back(argument);
  }
  return decks;
}

}  // namespace

int main(int argc, char** argv) {
  int replayed = 0;
  for (int k = 1; k < argc; ++k) {
    const std::vector<fs::path> decks = decks_of(argv[k]);
    if (decks.empty()) {
      std::fprintf(stderr, "replay_reader: no deck in '%s'\n", argv[k]);
      return 1;
    }
    for (const fs::path& deck : decks) {
      std::ifstream in(deck, std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
      ++replayed;
    }
  }
  std::printf("replay_reader: %d decks through the reader's fuzz target\n", replayed);
  return 0;
}
