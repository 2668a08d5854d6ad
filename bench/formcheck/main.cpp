// bench_formcheck - formcheck on forms of N buttons and a TKorvane whose
// CtlNames holds N names that are no component: each entry is looked up in
// the form's names (and their case-folded index) once, so the time grows
// with N, not with its square. Prints `name value unit` lines, the best of
// three runs of the program.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

void WriteForm(const std::string& File, int N) {
  std::ofstream out(File);
  out << "object F: TForm\n";
  for (int i = 0; i < N; ++i)
    out << "  object B" << i << ": TButton\n  end\n";
  out << "  object K1: TKorvane\n    CtlNames.Strings = (\n";
  for (int i = 0; i < N; ++i)
    out << "      'Name" << i << "'\n";
  out << "      'b0')\n  end\nend\n";
}

double SecondsOfRun(const std::string& File) {
  const std::string command = std::string(KV_FORMCHECK) + " '" + File + "' >/dev/null 2>&1";
  const auto start = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) == -1) std::exit(1);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main() {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kv-bench-formcheck-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  for (int n : {10000, 40000, 100000}) {
    const std::string file = (dir / ("names" + std::to_string(n) + ".dfm")).string();
    WriteForm(file, n);
    double best = SecondsOfRun(file);
    for (int run = 1; run < 3; ++run)
      best = std::min(best, SecondsOfRun(file));
    std::printf("formcheck_ctlnames_%d %.3f s\n", n, best);
  }
  std::filesystem::remove_all(dir);
  return 0;
}
