/*
 * Supplies the check the fuzz targets state their rules with, reporting place and condition on
 * stderr before it aborts.
 */
#pragma once
// A broken invariant stops the fuzzer with the input that broke it.
#include <cstdio>
#include <cstdlib>

// The do-while makes it one statement, so it can stand unbraced before an else; the condition is
// evaluated once.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
