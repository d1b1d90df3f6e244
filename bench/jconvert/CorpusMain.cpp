// Writes the benchmark corpus in the three encodings:
//   jconvert_corpus MEGABYTES DIR  ->  DIR/corpus.{sjis,euc,jis}, and an ASCII
// text of the same size for detection, DIR/corpus.ascii
#include "Corpus.h"

#include "jconvert/JConvert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

static bool Write(const std::string& path, const std::string& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s MEGABYTES DIR\n", argv[0]);
        return 2;
    }
    const std::size_t bytes = std::strtoul(argv[1], nullptr, 10) << 20;
    const std::string sjis = MakeSjisCorpus(bytes);
    const std::string dir = argv[2];
    if (!Write(dir + "/corpus.sjis", sjis) || !Write(dir + "/corpus.euc", SjisToEuc(sjis))
        || !Write(dir + "/corpus.jis", SjisToJis(sjis))
        || !Write(dir + "/corpus.ascii", MakeAsciiCorpus(bytes))) {
        std::perror(argv[0]);
        return 1;
    }
    return 0;
}
