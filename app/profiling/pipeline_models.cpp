/*
 * Builds the pipeline view's records from the chain's facts, the loading facts and the pass
 * timer's record. pipeline_models indexes the passes by label, makes one column per stage plus the
 * display, marks the slowest, and then derives the output cards, the connector lines and the
 * Source stage. stage_times is the joint between the two worlds: it takes a stage's name through
 * the label table to the measured passes and sums them. The connectors read the run states of
 * finished columns and cards, so they come after both. Nothing is kept between calls except the
 * constant label table.
 */
#include "app/profiling/pipeline_models.hpp"

#include "app/profiling/timing_models.hpp"
#include "app/ui/profiling/pipeline_layout.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <map>

namespace vantrel::profiling {
namespace {

using irisel::profiling::PassRecord;
using irisel::profiling::TimingRecord;
namespace layout = ui::profiling::pipeline;

// The connector strip: drops from the columns to a bus, rises from the bus to the cards.
constexpr double kBusY = 24;
// A rise fills what the bus leaves below it: 50 - 24 = 26 high.
constexpr double kStripHeight = 50;
constexpr double kLine = 2;

std::string ms_text(double ms) { return fmt::format("{} ms", milliseconds(ms)); }

std::string size_text(std::uint32_t width, std::uint32_t height) { return fmt::format("{} × {}", width, height); }

// Zero takes the plural: "0 tiles", "1 tile", "2 tiles".
std::string counted(std::uint64_t n, const char* one, const char* many) { return fmt::format("{} {}", n, n == 1 ? one : many); }

// The timer's passes by label.
std::map<std::string, const PassRecord*> passes_by_label(const TimingRecord& record) {
    // The pointers lead into record.passes, so the map must not outlive the record. When two
    // passes share a label, the later one replaces the earlier.
    std::map<std::string, const PassRecord*> out;
    for (const auto& p : record.passes) out[p.label] = &p;
    return out;
}

// With 100 frames counted, a pass last seen at frame 99 or later is recent and one last seen at 98
// is not. Adding on the left avoids subtracting from a frame count of zero.
bool ran_lately(const PassRecord& p, const TimingRecord& record) { return p.last_frame + 1 >= record.frame.frames; }

// A pass as a step card: its average as the value, the last and average runs as rows.
StageCardData pass_card(const PassRecord& p, const TimingRecord& record, double budget_ms) {
    const bool lately = ran_lately(p, record);
    StageCardData card;
    card.title = p.label;
    card.value = ms_text(p.time.average_ms);
    // A pass that has not run lately gets no badge instead of "skipped"; its old times still show,
    // without the accent.
    card.run_state = lately ? 1 : 0;
    card.value_accent = lately;
    // A budget of zero or less means there is none to compare with, so nothing turns red. An
    // average equal to the budget is still within it.
    if (budget_ms > 0 && p.time.average_ms > budget_ms) card.highlight = 1;
    // The run count shown stops at 60: after 75 runs the detail reads "over 60 runs", after one
    // run "over 1 run".
    card.rows = {{"last", ms_text(p.time.last_ms), lately ? "in the latest frame" : "", lately},
                 {"average", ms_text(p.time.average_ms), "over " + counted(std::min<std::uint64_t>(p.time.runs, 60), "run", "runs"),
                  lately}};
    return card;
}

// timed tells a stage with no measured pass from one whose averages add up to zero; the first is
// shown as a dash.
struct StageTimes {
    std::vector<StageCardData> steps;
    double average_ms = 0;
    bool timed = false;
};

StageTimes stage_times(const std::string& stage, const std::map<std::string, const PassRecord*>& passes,
                       const TimingRecord& record, double budget_ms) {
    StageTimes t;
    // Steps follow the order of the label list and, within one prefix, the sorted order of the
    // map. The stage's time is the sum of the pass averages: 1.5 ms and 0.5 ms make 2 ms, whether
    // or not the passes ran in the latest frame.
    for (const auto& label : stage_pass_labels(stage)) {
        // Labels that end in "_" stand for every pass starting with them.
        for (const auto& [name, pass] : passes) {
            // "histogram_" takes in every pass whose name starts so, while "develop" matches that
            // exact name alone.
            const bool match = label.ends_with('_') ? name.starts_with(label) : name == label;
            if (!match) continue;
            t.steps.push_back(pass_card(*pass, record, budget_ms));
            t.average_ms += pass->time.average_ms;
            t.timed = true;
        }
    }
    return t;
}

StageTimingData chain_stage(const StageFacts& s, bool histogram, const std::map<std::string, const PassRecord*>& passes,
                            const TimingRecord& record, double budget_ms) {
    auto times = stage_times(s.name, passes, record, budget_ms);
    StageTimingData d;
    d.enabled = s.built;
    d.states_title = "State";
    // Built is tested first because a stage's identity flag starts out true: one that has no
    // images yet must read "NOT BUILT", not "IDLE".
    if (!s.built) d.state_badges = {"NOT BUILT"};
    else if (s.identity) d.state_badges = {"IDLE"};
    else {
        d.state_badges = {"DISPLAY"};
        if (histogram) d.state_badges.push_back("ANALYSIS");
    }
    if (s.built) {
        d.state_rows = {{"Texture", fmt::format("{} RGBA16F", size_text(s.width, s.height))},
                        {"Tiles", fmt::format("{}", s.tiles)}};
    } else {
        d.state_rows = {{"Texture", "none yet"}};
    }
    if (s.identity) d.states_note = "parameters at identity: the image passes through";
    d.card.title = s.name;
    // This state is read again later: it decides whether the column's connector is solid and
    // whether the stage can be chosen as the slowest.
    d.card.run_state = s.identity ? 2 : 1;
    d.card.value = times.timed ? ms_text(times.average_ms) : "–";
    d.card.value_accent = !s.identity;
    // With a budget of 16 ms, 17 ms is red, 9 ms is yellow, and exactly 8 ms has no highlight. An
    // untimed stage has an average of 0 and so never gets one.
    if (budget_ms > 0 && times.average_ms > budget_ms) d.card.highlight = 1;
    else if (budget_ms > 0 && times.average_ms > budget_ms / 2) d.card.highlight = 3;
    // The steps are moved out last, once the sum and the timed flag have been read.
    d.steps = std::move(times.steps);
    return d;
}

const char* route_name(DisplayRoute route) {
    switch (route) {
        case DisplayRoute::full: return "full resolution";
        case DisplayRoute::preview: return "preview chain";
        case DisplayRoute::window: return "window chain";
    }
    // Reached only by a value outside the enumerators. With no default in the switch, a compiler
    // can warn when a new route lacks its name.
    return "";
}

StageTimingData display_stage(const ChainFacts& chain, const std::map<std::string, const PassRecord*>& passes,
                              const TimingRecord& record, double budget_ms) {
    auto times = stage_times("Display", passes, record, budget_ms);
    StageTimingData d;
    d.enabled = true;
    d.states_title = "State";
    d.state_badges = {"DISPLAY"};
    if (chain.histogram) d.state_badges.push_back("ANALYSIS");
    d.state_rows = {{"Path", route_name(chain.display)}, {"Frames", fmt::format("{}", record.frame.frames)}};
    d.card.title = "Display";
    d.card.emphasis = 1;
    // There is no identity flag for the display, so measured passes stand in for it: without them
    // the card has no badge and its connector is dashed.
    d.card.run_state = times.timed ? 1 : 0;
    d.card.value = times.timed ? ms_text(times.average_ms) : "–";
    d.card.value_accent = true;
    d.steps = std::move(times.steps);
    return d;
}

// The outputs: what the screen shows, the histogram and the read-back of an export.
std::vector<StageCardData> output_cards(const ChainFacts& chain, const std::map<std::string, const PassRecord*>& passes,
                                        const TimingRecord& record, double budget_ms) {
    StageCardData display{.title = "Display output", .note = "the canvas"};
    display.run_state = 1;
    // Without a single GPU run the average means nothing, so a dash is shown in its place.
    display.value = record.frame.gpu.runs ? ms_text(record.frame.gpu.average_ms) : "–";
    display.value_accent = true;
    display.rows = {{"frames", fmt::format("{}", record.frame.frames), "", true},
                    {"CPU", ms_text(record.frame.cpu.average_ms), "frame work on the UI thread", true}};
    if (budget_ms > 0 && record.frame.gpu.average_ms > budget_ms) display.highlight = 1;

    StageCardData histogram{.title = "Histogram", .note = "analysis of the output"};
    auto histogram_times = stage_times("Histogram", passes, record, budget_ms);
    // A histogram that is off is faded, yet passes still held in the record go on giving it a
    // value and rows.
    histogram.run_state = chain.histogram ? 1 : 2;
    histogram.value = histogram_times.timed ? ms_text(histogram_times.average_ms) : "–";
    histogram.value_accent = chain.histogram;
    // Each step card shrinks to one row here; its run_state of 1 came from pass_card and means the
    // pass ran lately.
    for (const auto& step : histogram_times.steps)
        histogram.rows.push_back({step.title, step.value, "", step.run_state == 1});

    StageCardData readback{.title = "Export read-back", .note = "pixels back to the CPU"};
    const bool read = record.frame.readback.runs > 0;
    readback.run_state = read ? 1 : 0;
    readback.value = read ? ms_text(record.frame.readback.average_ms) : "–";
    readback.value_accent = read;
    if (read) readback.rows = {{"last", ms_text(record.frame.readback.last_ms), "", true}};
    // The order matters: connectors places its rises by index, so it has to be the order in which
    // the cards are laid out.
    return {display, histogram, readback};
}

std::vector<PipelineConnectorRow> connectors(const std::vector<StageTimingData>& stages,
                                             const std::vector<StageCardData>& cards) {
    std::vector<PipelineConnectorRow> out;
    const int columns = static_cast<int>(stages.size()), outputs = static_cast<int>(cards.size());
    // Without a column there is no first or last centre to start the bus from.
    if (columns == 0) return out;
    // Gives the left edge of a line, not its middle: half a column in, less half of the 2 wide
    // line, so that the line sits centred under its cell.
    auto centre = [](int index, int count) { return layout::cell_x(index, count) + layout::kColumnWidth / 2 - kLine / 2; };
    // Both are left edges, which is why the bus adds one line width at the end: edges at 10 and
    // 110 give a bus 102 wide that ends flush with the last line.
    double left = centre(0, columns), right = centre(columns - 1, columns);
    // Each column drops to the bus: solid where its stage ran, dashed where it was skipped.
    for (int i = 0; i < columns; ++i)
        out.push_back({kBusY, kLine, centre(i, columns), 0, stages[static_cast<std::size_t>(i)].card.run_state == 1});
    for (int j = 0; j < outputs; ++j) {
        const double x = centre(j, outputs);
        // The cards may reach further out than the columns, or less far; the bus has to span
        // whichever is wider.
        left = std::min(left, x);
        right = std::max(right, x);
        out.push_back({kStripHeight - kBusY, kLine, x, kBusY, cards[static_cast<std::size_t>(j)].run_state == 1});
    }
    // The bus carries the image along the chain.
    out.push_back({kLine, right - left + kLine, left, kBusY, true});
    return out;
}

StageTimingData source_stage(const SourceFacts& source, const std::map<std::string, const PassRecord*>& passes,
                             const TimingRecord& record, double budget_ms) {
    StageTimingData d;
    d.enabled = true;
    d.states_title = "Source";
    d.card.title = "Source";
    d.card.run_state = 1;
    StageCardData read{.title = "Read file", .value = ms_text(source.decode_ms), .note = source.file_name};
    read.run_state = 1;
    read.value_accent = true;
    d.steps.push_back(read);
    if (source.raw) {
        // These cards carry a name and no time. The development is timed as a whole, on the card
        // that follows them.
        for (const auto& name : source.raw_passes) {
            StageCardData pass{.title = name, .note = "RAW development pass"};
            pass.run_state = 1;
            d.steps.push_back(pass);
        }
        StageCardData develop{.title = "GPU development", .value = ms_text(source.develop_ms),
                              .note = "all passes, block by block"};
        develop.run_state = 1;
        develop.value_accent = true;
        // Only the rows are taken from the "raw_block" pass. The card's value stays the total
        // development time, while the rows tell the last and average run of that one pass.
        if (auto it = passes.find("raw_block"); it != passes.end())
            develop.rows = pass_card(*it->second, record, budget_ms).rows;
        d.steps.push_back(develop);
    }
    // Stands outside the RAW branch, so the step appears for any photo once the timer holds that
    // pass.
    if (auto it = passes.find("input_transform"); it != passes.end()) d.steps.push_back(pass_card(*it->second, record, budget_ms));
    StageCardData input{.title = "Full-resolution input", .value = size_text(source.width, source.height),
                        .note = "RGBA16F · " + counted(source.tiles, "tile", "tiles")};
    input.emphasis = 1;
    d.steps.push_back(input);
    return d;
}

}  // namespace

// An unknown stage gives an empty list, not an error: its column still appears, with a dash for
// the time and no steps.
std::vector<std::string> stage_pass_labels(const std::string& stage) {
    // The keys must equal the stage names in ChainFacts letter for letter, and the labels those
    // the passes are timed under. A label ending in "_" is a prefix. The table is built once, on
    // the first call.
    static const std::map<std::string, std::vector<std::string>> kLabels = {
        {"Noise reduction", {"noise reduction"}},
        {"Lens corrections", {"lens"}},
        {"Sharpen", {"sharpen"}},
        {"Spot removal", {"heal"}},
        {"Develop", {"local contrast analysis", "haze analysis", "develop"}},
        {"Bloom", {"bloom"}},
        {"MaskedAdjustments", {"masked_adjustments"}},
        {"Display", {"viewport_clear", "downscale", "viewport_tile_pass", "selection_overlay"}},
        {"Histogram", {"histogram_"}},
    };
    const auto it = kLabels.find(stage);
    return it == kLabels.end() ? std::vector<std::string>{} : it->second;
}

PipelineModels pipeline_models(const ChainFacts& chain, const SourceFacts& source, const TimingRecord& record,
                               double budget_ms) {
    const auto passes = passes_by_label(record);
    PipelineModels m;
    for (const auto& s : chain.stages) m.stages.push_back(chain_stage(s, chain.histogram, passes, record, budget_ms));
    m.stages.push_back(display_stage(chain, passes, record, budget_ms));
    // The slowest stage that ran stands out.
    std::vector<std::string> names;
    // names runs parallel to m.stages, with "Display" last in both; the loop below relies on equal
    // indexes.
    for (const auto& s : chain.stages) names.push_back(s.name);
    names.push_back("Display");
    // Points into m.stages, so no stage may be added after this: growing the vector could move its
    // elements.
    StageTimingData* slowest = nullptr;
    double slowest_ms = 0;
    for (std::size_t i = 0; i < m.stages.size(); ++i) {
        // Summed again from the passes because the finished card holds its time only as text.
        const double ms = stage_times(names[i], passes, record, budget_ms).average_ms;
        // Starting from 0 with a strict comparison, an untimed stage never wins and a tie goes to
        // the earlier one: of 2, 3.5 and 3.5 ms the second stands out.
        if (m.stages[i].card.run_state == 1 && ms > slowest_ms) slowest = &m.stages[i], slowest_ms = ms;
    }
    if (slowest) slowest->highlighted = true;
    m.cards = output_cards(chain, passes, record, budget_ms);
    m.connectors = connectors(m.stages, m.cards);
    m.source = source_stage(source, passes, record, budget_ms);
    // A width of zero means no photo has been described yet, and the summary stays empty.
    m.summary = source.width ? fmt::format("{} · decode {} · develop {}", size_text(source.width, source.height),
                                           ms_text(source.decode_ms), ms_text(source.develop_ms))
                             : "";
    return m;
}

}  // namespace vantrel::profiling
