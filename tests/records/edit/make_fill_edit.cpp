// Writes the edit that an input of the edit_fills fuzz target stands for, for `tavik apply -e`:
// make_fill_edit INPUT > edit.json
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "fill_edit_text.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fill_edit INPUT > edit.json\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto edit = fill_edit::edit_of(bytes);
    if (!in.eof() && !in.good()) {
        std::fprintf(stderr, "can't read %s\n", argv[1]);
        return 1;
    }
    if (!edit) {
        std::fprintf(stderr, "%s is too short to say its fill's size\n", argv[1]);
        return 1;
    }
    std::fwrite(edit->text.data(), 1, edit->text.size(), stdout);
    std::fputc('\n', stdout);
    return 0;
}
