// The shipped schemas are what serigen prints: made from its definitions,
// they cannot drift from what it takes and writes.
#include "serigen/schema.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace serigen {
namespace {

TEST(Schema, EveryShippedSchemaIsWhatSerigenPrints) {
  for (std::string_view name : kSchemas) {
    const auto file = std::filesystem::path(SERIGEN_TEST_DATA) / ".." / "schema" / (std::string(name) + ".json");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream shipped;
    shipped << in.rdbuf();
    EXPECT_EQ(shipped.str(), schema_text(name))
        << file << " is not what serigen --schema " << name << " prints; write it again with that command";
  }
}

}  // namespace
}  // namespace serigen
