/* One process's whole life with the RAW plug-in: load it, decode one file through the C
 * functions, free the result, leave. Exit 0 after a decode, 2 after a refusal, 1 when the
 * plug-in can't be loaded. The process bench starts it many times and times each start. */
#include "abi/vantrel_brisco.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

typedef int32_t (*decode_fn)(const uint8_t*, size_t, RawDecodeOutput*, RawErrorOutput*);
typedef void (*free_fn)(void*, uint64_t, uint32_t);

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s <plug-in> <file>\n", argv[0]);
        return 1;
    }
    void* lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    decode_fn decode = (decode_fn)dlsym(lib, "vantrel_brisco_decode");
    free_fn release = (free_fn)dlsym(lib, "vantrel_brisco_free");
    if (!decode || !release) return 1;
    RawDecodeOutput out;
    RawErrorOutput err;
    memset(&out, 0, sizeof out);
    memset(&err, 0, sizeof err);
    if (decode((const uint8_t*)argv[2], strlen(argv[2]), &out, &err) != 0) return 2;
    release(out.samples, out.sample_count * 2, 0);
    return 0;
}
