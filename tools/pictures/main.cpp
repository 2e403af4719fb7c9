// The picture generator: draws every picture of the default data set into
// <data-dir>/textures and lists them in <data-dir>/manifests/kips_pictures.txt.
// Usage: kips_pictures <data-dir> [<language-file-dir>]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "language_words.h"
#include "picture_set.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <data-dir> [<language-file-dir>]\n", argv[0]);
    return 2;
  }
  namespace fs = std::filesystem;
  // Errors are collected in ec instead of thrown; a failed path or folder shows up in the
  // is_directory check below.
  std::error_code ec;
  const fs::path dataDir = fs::absolute(argv[1], ec).lexically_normal();
  const fs::path textureDir = dataDir / "textures";
  const fs::path manifestDir = dataDir / "manifests";
  fs::create_directories(textureDir, ec);
  fs::create_directories(manifestDir, ec);
  if (!fs::is_directory(textureDir) || !fs::is_directory(manifestDir)) {
    std::fprintf(stderr, "kips_pictures: cannot make folders under %s\n", dataDir.c_str());
    return 1;
  }
  const std::string languageDir = argc > 2 ? argv[2] : "";
  const std::vector<LanguageWords> languages = LoadShippedLanguages(languageDir);
  const JobList jobs = AllPictureJobs(languages);

  // Pictures are independent: draw them on a few threads, keep the manifest
  // in list order.
  std::vector<std::vector<std::string>> names(jobs.size());
  // Uses char rather than bool because vector<bool> packs its elements into shared bits, and
  // threads write neighbouring elements at the same time.
  std::vector<char> ok(jobs.size(), 0);
  // Biggest pictures first, so that no thread is left with a long one at the end.
  std::vector<size_t> order(jobs.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // The stable sort keeps list order among pictures of equal area.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return jobs[a].width * jobs[a].height > jobs[b].width * jobs[b].height;
  });
  std::atomic<size_t> next{0};
  auto worker = [&]() {
    // The atomic post-increment hands each index to exactly one thread. A thread stops once the
    // counter passes the job count.
    for (size_t n = next++; n < jobs.size(); n = next++) {
      const size_t i = order[n];
      const auto start = std::chrono::steady_clock::now();
      // Each job writes only its own slots of ok and names, so no lock is needed. They are read
      // only after every thread has joined.
      ok[i] = RenderPicture(jobs[i], textureDir.string(), &names[i]) ? 1 : 0;
      if (std::getenv("KIPS_PICTURES_TIMING") != nullptr) {
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("%8.1f ms  %s\n", ms, jobs[i].name.c_str());
      }
    }
  };
  // hardware_concurrency may report 0, so at least one thread runs, and never more than three.
  const unsigned count = std::max(1u, std::min(3u, std::thread::hardware_concurrency()));
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < count; ++t) threads.emplace_back(worker);
  for (std::thread& t : threads) t.join();

  const fs::path manifestPath = manifestDir / "kips_pictures.txt";
  std::ofstream manifest(manifestPath, std::ios::binary | std::ios::trunc);
  // A manifest that cannot be opened still lets the loop report every failed job, but the run
  // exits with 1.
  bool allOk = static_cast<bool>(manifest);
  size_t files = 0;
  for (size_t i = 0; i < jobs.size(); ++i) {
    if (!ok[i]) {
      std::fprintf(stderr, "kips_pictures: failed on %s\n", jobs[i].name.c_str());
      allOk = false;
    }
    for (const std::string& name : names[i]) {
      // Removes the first nine characters, the length of "textures/", and joins the rest to
      // textureDir. Each line then pairs the name with an absolute path.
      const std::string relative = name.substr(std::string("textures/").size());
      manifest << name << '\t' << (textureDir / relative).string() << '\n';
      ++files;
    }
  }
  manifest.close();
  // Write errors can surface only when the close flushes the buffer, so the stream is checked
  // again here.
  if (!manifest) allOk = false;
  std::printf("kips_pictures: %zu pictures, %zu files\n", jobs.size(), files);
  return allOk ? 0 : 1;
}
