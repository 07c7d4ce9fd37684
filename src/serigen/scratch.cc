// The scratch files temp1.fls, temp2.fls, temp3.fls and temp5.fls.
#include "serigen/scratch.h"

#include "format/file_unit.h"
#include "format/io_error.h"
#include "serigen/stop.h"

namespace serigen {

void write_scratch(std::string_view name, std::string_view records) {
  FileUnit file(kUnitScratch, name, Links::Refuse);
  if (int code = file.open(WhenMissing::CreateWithRecords); code != 0) {
    fail_io("open error", kUnitScratch, std::string(name), open_error_text(code));
  }
  file.put_records(records);
  file.close();
}

}  // namespace serigen
