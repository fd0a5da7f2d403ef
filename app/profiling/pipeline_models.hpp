#pragma once
// The pipeline view's records made from what the open photo's chain is and what the pass timer
// measured: one column per stage in run order and one for the display, the Source stage's load
// steps, the connector lines under the columns and the outputs' cards. Plain values, formatted
// for display.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/profiling/timing_record.hpp"

namespace vantrel::profiling {

struct StageCardRowData {
    std::string name;
    std::string value;
    std::string detail;
    bool active = false;
    friend bool operator==(const StageCardRowData&, const StageCardRowData&) = default;
};

// run_state: 0 no badge, 1 "runs", 2 "skipped" (faded); highlight 1 red, 2 orange, 3 yellow.
struct StageCardData {
    std::string title;
    std::string value;
    std::string note;
    std::vector<StageCardRowData> rows;
    int run_state = 0;
    int highlight = 0;
    int emphasis = 0;
    bool value_accent = false;
    bool spare = false;
    friend bool operator==(const StageCardData&, const StageCardData&) = default;
};

struct StageStateRowData {
    std::string label;
    std::string value;
    friend bool operator==(const StageStateRowData&, const StageStateRowData&) = default;
};

struct StageTimingData {
    std::vector<StageStateRowData> state_rows;
    std::vector<StageCardData> steps;
    std::vector<std::string> state_badges;
    std::string states_note;
    std::string states_title;
    StageCardData card;
    bool enabled = false;
    bool highlighted = false;
    friend bool operator==(const StageTimingData&, const StageTimingData&) = default;
};

struct PipelineConnectorRow {
    double height = 0;
    double width = 0;
    double x = 0;
    double y = 0;
    bool solid = false;
    friend bool operator==(const PipelineConnectorRow&, const PipelineConnectorRow&) = default;
};

// One stage of the chain as the engine holds it at a frame.
struct StageFacts {
    std::string name;
    bool built = false;     // its shaders and images exist
    bool identity = true;   // its parameters leave the image as it is: the chain skips it
    std::uint32_t width = 0, height = 0;
    std::size_t tiles = 0;
};

enum class DisplayRoute { full = 0, preview = 1, window = 2 };

struct ChainFacts {
    std::vector<StageFacts> stages;  // run order
    DisplayRoute display = DisplayRoute::full;
    std::uint32_t width = 0, height = 0;  // the working image
    std::size_t tiles = 0;
    bool histogram = false;  // the histogram is drawn from the output
};

// What loading the photo did, told once per photo.
struct SourceFacts {
    std::string file_name;
    bool raw = false;
    double decode_ms = 0;
    double develop_ms = 0;
    std::vector<std::string> raw_passes;  // the RAW development's passes in run order
    std::uint32_t width = 0, height = 0;
    std::size_t tiles = 0;
};

struct PipelineModels {
    std::vector<StageTimingData> stages;
    std::vector<PipelineConnectorRow> connectors;
    std::vector<StageCardData> cards;
    StageTimingData source;
    std::string summary;
    friend bool operator==(const PipelineModels&, const PipelineModels&) = default;
};

// The pass labels a stage of the chain (by its name, or "Display") encodes.
std::vector<std::string> stage_pass_labels(const std::string& stage);

PipelineModels pipeline_models(const ChainFacts& chain, const SourceFacts& source,
                               const irisel::profiling::TimingRecord& record, double budget_ms);

}  // namespace vantrel::profiling
