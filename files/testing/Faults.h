#pragma once
// The faults the tests inject into the file seam. They live here, in the test seam, so
// that the layer's production headers offer nothing that only a test may call.

#include "files/FileOp.h"

#include <functional>

namespace files {

/// Called before every file operation; returning true makes that operation fail.
using FileFaultHook = std::function<bool(FileOp)>;
void SetFileFaultHook(FileFaultHook hook);
/// The error number a failed operation reports (EIO unless told).
void SetFileFaultError(int number);
/// Makes the file system of a file rewritten in place hold only this many more bytes:
/// reserving or writing past that grows the file as far as it goes, then fails with
/// ENOSPC. Negative (the default) lifts the limit.
void SetFileSpaceLeft(long long bytes);

} // namespace files
