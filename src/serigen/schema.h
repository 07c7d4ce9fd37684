// JSON Schemas of what serigen reads and writes as data: the answer file,
// made from the question table so that it cannot drift from what serigen
// takes, and the JSON documents of --plan, --inputs and --check.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace serigen {

// The schemas by name, as --schema takes them.
inline constexpr std::string_view kSchemas[] = {"answers", "plan", "inputs", "check"};

// The schema of that name (one of kSchemas), as JSON text ending in a line
// end: draft 2020-12, with only keywords that draft 7 reads the same way.
std::string schema_text(std::string_view name);

// The file:// URL of the schema of that name where it is installed beside
// this serigen (../share/serigen/schema/ from its directory; schema\ in its
// folder on Windows), or empty where it is not (a build tree).
std::string installed_schema_url(std::string_view name);

}  // namespace serigen
