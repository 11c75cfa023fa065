// zunda-db, the companion program that imports, exports, lists and derives drivers.
#include "cli/db/ZundaDb.h"

#include <iostream>
#include <new>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // Running out of memory is a failure like any other: said, and nothing written.
    try {
        return RunZundaDb(std::vector<std::string>(argv, argv + argc), std::cout, std::cerr);
    } catch (const std::bad_alloc&) {
        std::cerr << "zunda-db: out of memory. Nothing written.\n";
        return 1;
    }
}
