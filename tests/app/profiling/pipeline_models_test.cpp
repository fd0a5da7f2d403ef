/*
 * Checks how pipeline_models turns the facts of a stage chain, the facts of a photo and a timing
 * record into columns, cards and connector lines. The tests share three fixtures, three_stages(),
 * jpeg() and pipeline_record(), and the expected texts and numbers are traced from their values. A
 * changed fixture therefore moves expectations in several tests at once, and a test that needs
 * another figure changes its own copy. Pass labels in the record must match the names the models
 * look for, as the label decides under which stage or card a timing appears.
 */
#include "app/profiling/chain_facts.hpp"
#include "app/profiling/pipeline_models.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace vantrel::profiling {
namespace {

using irisel::profiling::PassGroup;
using irisel::profiling::PassRecord;
using irisel::profiling::TimingRecord;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The latest and the average time are given separately so that tests can tell which of them a card
// shows. last_frame is the frame in which the pass last ran.
PassRecord timed_pass(std::string label, PassGroup group, double last, double average, std::uint64_t last_frame) {
    return {std::move(label), group, {last, average, 30}, 0, last_frame};
}

// A chain of three stages: one built and running, one built but at identity, one never built.
ChainFacts three_stages() {
    ChainFacts c;
    // The two flags are "built" and "at identity". Bloom has the second one set too but is
    // expected as NOT BUILT and not as IDLE, so a missing build takes precedence.
    c.stages = {{"Noise reduction", true, true, 900, 600, 1},
                {"Develop", true, false, 900, 600, 1},
                {"Bloom", false, true, 0, 0, 0}};
    c.width = 900;
    c.height = 600;
    c.tiles = 1;
    c.histogram = true;
    return c;
}

TimingRecord pipeline_record() {
    TimingRecord r;
    // Load passes carry frame 0 and the others frame 9, the last of the ten frames counted from 0.
    // Only the latter belong to the latest frame. No pass here belongs to noise reduction, bloom
    // or an export, which is why their cards and lines appear as not run.
    r.passes = {timed_pass("raw_block", PassGroup::on_load, 40, 40, 0),
                timed_pass("input_transform", PassGroup::on_load, 3, 3, 0),
                timed_pass("haze analysis", PassGroup::per_edit, 1, 1, 9),
                timed_pass("develop", PassGroup::per_edit, 6, 5, 9),
                timed_pass("viewport_tile_pass", PassGroup::per_frame, 1.25, 1.5, 9),
                timed_pass("histogram_accumulate", PassGroup::per_frame, 0.5, 0.25, 9)};
    r.frame.gpu = {8, 7, 10};
    r.frame.frames = 10;
    return r;
}

// 12 and 4 are the decode and develop times in milliseconds that show up in the summary. The empty
// list is where a RAW photo has the names of its development passes.
SourceFacts jpeg() { return {"meadow.jpg", false, 12, 4, {}, 900, 600, 1}; }

std::vector<std::string> titles(const std::vector<StageCardData>& cards) {
    std::vector<std::string> out;
    for (const auto& c : cards) out.push_back(c.title);
    return out;
}

TEST(PipelineModels, OneColumnPerStageInRunOrderThenTheDisplay) {
    const auto m = pipeline_models(three_stages(), jpeg(), pipeline_record(), 16);
    // Three stages and the added display column make four; the cases below index up to column 3.
    ASSERT_EQ(m.stages.size(), 4u);
    std::vector<std::string> names;
    for (const auto& s : m.stages) names.push_back(s.card.title);
    EXPECT_THAT(names, ElementsAre("Noise reduction", "Develop", "Bloom", "Display"));

    // A run_state of 1 means that the stage ran and 2 that it was skipped. enabled is a separate
    // matter: the idle stage is skipped but its column stays enabled, and only the unbuilt one is
    // disabled.
    struct Case {
        std::size_t column;
        int run_state;
        bool enabled;
        std::vector<std::string> badges;
    };
    // Identity → skipped (its card fades), running → runs, unbuilt → faded column.
    const Case cases[] = {{0, 2, true, {"IDLE"}},
                          {1, 1, true, {"DISPLAY", "ANALYSIS"}},
                          {2, 2, false, {"NOT BUILT"}},
                          {3, 1, true, {"DISPLAY", "ANALYSIS"}}};
    for (const auto& c : cases) {
        const auto& s = m.stages[c.column];
        EXPECT_EQ(s.card.run_state, c.run_state) << s.card.title;
        EXPECT_EQ(s.enabled, c.enabled) << s.card.title;
        EXPECT_EQ(s.state_badges, c.badges) << s.card.title;
    }
    EXPECT_THAT(m.stages[0].states_note, ::testing::HasSubstr("identity"));
    EXPECT_TRUE(m.stages[1].states_note.empty());
}

TEST(PipelineModels, StepsAreTheStagesPassesWithTheirTimings) {
    const auto m = pipeline_models(three_stages(), jpeg(), pipeline_record(), 16);
    const auto& develop = m.stages[1];
    EXPECT_THAT(titles(develop.steps), ElementsAre("haze analysis", "develop"));
    // A stage shows the sum of its passes' averages. The latest times would add up to 7.00, so
    // this also tells the two apart.
    EXPECT_EQ(develop.card.value, "6.00 ms");  // 1 + 5 on average
    EXPECT_EQ(develop.steps[1].value, "5.00 ms");
    ASSERT_EQ(develop.steps[1].rows.size(), 2u);
    // The first row is the latest time and the second the average, 6 and 5 for the develop pass.
    EXPECT_EQ(develop.steps[1].rows[0].value, "6.00 ms");
    EXPECT_EQ(develop.steps[1].rows[1].value, "5.00 ms");
    EXPECT_TRUE(develop.steps[1].rows[0].active);
    EXPECT_THAT(develop.state_rows, ElementsAre(StageStateRowData{"Texture", "900 × 600 RGBA16F"},
                                                StageStateRowData{"Tiles", "1"}));
    // The slowest stage that ran is highlighted; untimed stages show a dash.
    EXPECT_TRUE(develop.highlighted);
    // The display's only step averages 1.5 ms, well below the 6 ms of Develop.
    EXPECT_FALSE(m.stages[3].highlighted);
    EXPECT_EQ(m.stages[2].card.value, "–");
    EXPECT_THAT(m.stages[2].steps, IsEmpty());
    // The histogram pass also runs per frame but is not a step of the display; it has an output
    // card of its own.
    EXPECT_THAT(titles(m.stages[3].steps), ElementsAre("viewport_tile_pass"));
}

TEST(PipelineModels, SourceStepsListTheRawPassesOnlyForARawPhoto) {
    const auto plain = pipeline_models(three_stages(), jpeg(), pipeline_record(), 16);
    EXPECT_THAT(titles(plain.source.steps), ElementsAre("Read file", "input_transform", "Full-resolution input"));
    EXPECT_EQ(plain.summary, "900 × 600 · decode 12.00 ms · develop 4.00 ms");

    // The pass names come with the source facts, as the timing record has no entries for them.
    // They are listed between reading the file and the GPU development even without timings.
    SourceFacts dng{"frame.dng", true, 30, 45, raw_pass_names(irisel::raw::SensorLayout::Bayer), 900, 600, 1};
    const auto raw = pipeline_models(three_stages(), dng, pipeline_record(), 16);
    EXPECT_THAT(titles(raw.source.steps),
                ElementsAre("Read file", "prepare", "discriminators", "green_at_red_blue", "red_blue_at_red_blue",
                            "red_blue_at_green", "write_output", "GPU development", "input_transform",
                            "Full-resolution input"));
    // Index 7 follows "Read file" at 0 and the six passes at 1 to 6. The card's 45 ms is the
    // development time from the source facts, while its first row holds the 40 ms measured for
    // raw_block.
    const auto& development = raw.source.steps[7];
    EXPECT_EQ(development.value, "45.00 ms");
    ASSERT_FALSE(development.rows.empty());
    EXPECT_EQ(development.rows[0].value, "40.00 ms");  // the raw_block pass
    // An X-Trans development repeats passes; each is listed once.
    const auto xtrans = raw_pass_names(irisel::raw::SensorLayout::XTrans);
    // A set drops duplicates, so the sizes are equal only if no name occurs twice.
    EXPECT_EQ(std::set<std::string>(xtrans.begin(), xtrans.end()).size(), xtrans.size());
    // Linear data has no such passes, so a RAW photo of this layout gets no entries from here.
    EXPECT_THAT(raw_pass_names(irisel::raw::SensorLayout::Linear), IsEmpty());
}

TEST(PipelineModels, ConnectorsAreSolidOnThePathThatRanAndDashedWhereSkipped) {
    const auto m = pipeline_models(three_stages(), jpeg(), pipeline_record(), 16);
    // A drop per column, a rise per output card, then the bus.
    ASSERT_EQ(m.connectors.size(), 4u + 3u + 1u);
    // Connectors are told apart only by position: 0 to 3 are the drops, 4 to 6 the rises and the
    // last one is the bus. A drop is solid where the column has run, here Develop and the display.
    std::vector<bool> drops;
    for (std::size_t i = 0; i < 4; ++i) drops.push_back(m.connectors[i].solid);
    EXPECT_THAT(drops, ElementsAre(false, true, false, true));
    // Drops stand on the columns' centres (columns 210 apart), from the top of the strip.
    EXPECT_DOUBLE_EQ(m.connectors[1].x, 210 + 97);
    EXPECT_DOUBLE_EQ(m.connectors[1].y, 0);
    EXPECT_DOUBLE_EQ(m.connectors[1].width, 2);
    // The outputs: display and histogram ran, nothing was read back.
    EXPECT_THAT(titles(m.cards), ElementsAre("Display output", "Histogram", "Export read-back"));
    std::vector<bool> rises;
    for (std::size_t i = 4; i < 7; ++i) rises.push_back(m.connectors[i].solid);
    EXPECT_THAT(rises, ElementsAre(true, true, false));
    const auto& bus = m.connectors.back();
    EXPECT_TRUE(bus.solid);
    // Column centres lie at 97 + 210 × index, so the fourth is at 727. The bus spans the 630
    // between the outer centres, plus the 2 of a line's own width so that it covers the last line
    // too.
    EXPECT_DOUBLE_EQ(bus.x, 97);
    EXPECT_DOUBLE_EQ(bus.width, 630 + 2);  // from the first column's centre to the fourth's
    // Every line lies within the 50 px strip.
    for (const auto& c : m.connectors) EXPECT_LE(c.y + c.height, 50);
}

TEST(PipelineModels, SameFactsAndRecordGiveEqualModels) {
    // Each side builds its inputs afresh, so equality has to compare contents and can't rest on
    // shared objects.
    EXPECT_EQ(pipeline_models(three_stages(), jpeg(), pipeline_record(), 16), pipeline_models(three_stages(), jpeg(), pipeline_record(), 16));
    auto later = pipeline_record();
    // Entry 3 is the develop pass. Raising its average from 5 to 7 changes the texts of its step
    // and its stage, so the models must differ.
    later.passes[3].time.average_ms = 7;
    EXPECT_NE(pipeline_models(three_stages(), jpeg(), later, 16), pipeline_models(three_stages(), jpeg(), pipeline_record(), 16));
}

}  // namespace
}  // namespace vantrel::profiling
