// The chain list and the console line that confirms each event.
#include "serigen/chain_list.h"

#include <cerrno>
#include <string>

#include "format/io_error.h"
#include "format/os.h"
#include "serigen/stop.h"

namespace serigen {

void open_chain_list(Console& con, FileUnit& chain) {
  const int status = chain.open(WhenMissing::CreateWithRecords);
  if (status == 0) return;
  // A link or a FIFO at the list is never written through.
  if (status == ELOOP || status == os::kNotAFile)
    fail_io("open error", kUnitChainList, chain.name(), open_error_text(status));
  warn(con, "cannot open the chain list " + chain.name() + " (" + os::error_text(status) +
                "); the event files are written without it");
}

void list_event(FileUnit& chain, const FileName& event_file) { chain.write_list({Fixed<72>(event_file.view())}); }

void confirm_event(Console& con, const FileName& event_file, FileUnit& chain, bool quiet) {
  // The console line gives the path in 60 columns, the chain line in 72.
  if (!quiet) say(con, {Fixed<60>(event_file.view()), "... created"});
  list_event(chain, event_file);
  chain.flush();  // the list holds every confirmed event, whatever comes next
}

}  // namespace serigen
