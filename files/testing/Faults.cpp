#include "files/testing/Faults.h"

#include "files/FileInternals.h"

namespace files {

void SetFileFaultHook(FileFaultHook hook) { detail::SetFaultHook(std::move(hook)); }
void SetFileFaultError(int number) { detail::SetFaultError(number); }
void SetFileSpaceLeft(long long bytes) { detail::SetSpaceLeft(bytes); }

} // namespace files
