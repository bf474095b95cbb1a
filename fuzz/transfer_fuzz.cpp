// A progress file from outside (an import) on arbitrary bytes: Read never
// crashes, and whatever it accepts composes back into a file it accepts the
// same way.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Script/Data/ProgressTransfer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  ProgressFile file;
  TransferResult why;
  if (!ProgressTransfer::Read(text, file, why)) return 0;
  ProgressFile again;
  if (!ProgressTransfer::Read(ProgressTransfer::Compose(file), again, why)) std::abort();
  if (again.settings != file.settings || again.notebook != file.notebook) std::abort();
  return 0;
}
