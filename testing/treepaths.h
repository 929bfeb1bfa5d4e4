// Paths into the source and build trees for tests, benchmarks and replays.
//
// They are found at run time, from the running program's own place in the
// build tree, so that no compiled file holds the folder the tree was checked
// out in: the compiler cache then serves every clone of the tree alike. The
// build defines each of its path names (AD_TEST_DATA_DIR, AD_SOURCE_DIR,
// FITOUT_SO, ...) as a call of ad_tree_path with the path relative to its
// tree; this header is given to every file of such a target.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif
// The zero-terminated path of `rel` in the source tree (`tree` 0) or the
// build tree (`tree` 1), without a trailing "/" for an empty `rel`. The text
// lives as long as the program. AD_SOURCE_ROOT and AD_BUILD_ROOT in the
// environment name the trees where the program runs outside its build tree.
const char* ad_tree_path(int tree, const char* rel);
#ifdef __cplusplus
}
#endif
