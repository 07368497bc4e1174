// Replays a fuzz target's saved corpus under the normal build: every file of the folder goes
// through the target once. A crash, a sanitizer report or an escaped exception fails the run.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dados, std::size_t tamanho);

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "uso: %s PASTA_DO_CORPUS...\n", argv[0]);
        return 2;
    }
    int arquivos = 0;
    for (int i = 1; i < argc; ++i) {
        std::error_code erro;
        for (const auto &e : std::filesystem::recursive_directory_iterator(argv[i], erro)) {
            if (!e.is_regular_file())
                continue;
            std::ifstream f(e.path(), std::ios::binary);
            const std::vector<char> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
            ++arquivos;
        }
        if (erro) {
            std::fprintf(stderr, "não consegui ler %s: %s\n", argv[i], erro.message().c_str());
            return 2;
        }
    }
    if (arquivos == 0) {
        std::fprintf(stderr, "corpus vazio\n");
        return 2;
    }
    std::printf("%d entradas reproduzidas\n", arquivos);
    return 0;
}
