/*
 * A table-driven check of how parseSampleSpec splits "priority,name" into a number and a name.
 */
#include <gtest/gtest.h>

#include <climits>

#include "app/play_sample.h"

namespace {

struct SpecCase {
  const char* spec;
  int priority;
  const char* name;
};

class SampleSpecParse : public ::testing::TestWithParam<SpecCase> {};

TEST_P(SampleSpecParse, SplitsPriorityAndName) {
  const SampleSpec sample = parseSampleSpec(GetParam().spec);
  EXPECT_EQ(sample.priority, GetParam().priority);
  EXPECT_EQ(sample.name, GetParam().name);
}

// The priority reads like a C integer: leading blanks are skipped, a sign is taken, digits stop at
// the first non-digit ("12abc" gives 12), no digits give 0, and overflow clamps to INT_MAX or
// INT_MIN. Only the first comma splits, and the name keeps its spaces and any later commas.
// Without a comma the whole text is the name, so "42" gives priority 0, and null reads as empty.
INSTANTIATE_TEST_SUITE_P(Cases, SampleSpecParse,
                         ::testing::Values(SpecCase{"3,sound_cc_resolve_stone", 3, "sound_cc_resolve_stone"},
                                           SpecCase{"sound_cc_resolve_stone", 0, "sound_cc_resolve_stone"},
                                           SpecCase{",sound_cc_bomb", 0, "sound_cc_bomb"},
                                           SpecCase{"5,", 5, ""}, SpecCase{"", 0, ""}, SpecCase{nullptr, 0, ""},
                                           SpecCase{"42", 0, "42"}, SpecCase{" \t-7,a", -7, "a"},
                                           SpecCase{"+4,a", 4, "a"}, SpecCase{"12abc,a", 12, "a"},
                                           SpecCase{"x3,a", 0, "a"}, SpecCase{"1,a,b", 1, "a,b"},
                                           SpecCase{"2, spaced name ", 2, " spaced name "},
                                           SpecCase{"99999999999999999999,a", INT_MAX, "a"},
                                           SpecCase{"-99999999999999999999,a", INT_MIN, "a"}));

}  // namespace
