/*
 * Fills the directory named by the single argument with seeds, exiting with 2 for wrong usage and
 * 1 when a seed fails.
 */
#include "SeedCorpus.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    const std::filesystem::path directory = argv[1];
    std::filesystem::create_directories(directory);
    return writeSeeds(directory) ? 0 : 1;
}
