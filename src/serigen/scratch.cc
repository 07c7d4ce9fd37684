// The scratch files temp1.fls, temp2.fls, temp3.fls and temp5.fls.
#include "serigen/scratch.h"

#include <list>
#include <string>

#include "format/file_unit.h"
#include "format/io_error.h"
#include "format/os.h"
#include "serigen/stop.h"

namespace serigen {

namespace {

[[noreturn]] void cannot_write(std::string_view name, const std::string& reason) {
  stop_with_message("serigen: cannot write the scratch file " + std::string(name) + ": " + reason +
                        "; no scratch file was changed",
                    kExitIoError);
}

}  // namespace

void replace_scratch_files(std::span<const ScratchFile> files) {
  // Units stay where they are made: each holds its temporary file until it
  // is renamed, or removes it when the run stops first.
  std::list<FileUnit> units;
  try {
    for (const ScratchFile& f : files) {
      FileUnit& unit = units.emplace_back(kUnitScratch, f.name, Links::Refuse);
      if (int code = unit.open(WhenMissing::CreateWithRecords); code != 0) cannot_write(f.name, open_error_text(code));
      unit.put_records(f.records);
      unit.stage();
    }
  } catch (const UnsafeReplace& u) {
    cannot_write(u.file, "no temporary file can be made beside it (" + os::error_text(u.code) + ")");
  } catch (const IoFailure& f) {
    cannot_write(f.file, f.detail);
  }
  for (FileUnit& unit : units) unit.close();
}

}  // namespace serigen
