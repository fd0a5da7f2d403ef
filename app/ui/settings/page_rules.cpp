/*
 * Works out how high each settings page's body must be at a given width. Texts beside a button or
 * block first get their own width from the horizontal rule, because a text's height depends on
 * where it wraps. The measured texts and the ready-made blocks then become cells, grouped into
 * inner stacks and rows and finally one outer stack per page. Absent optional blocks are hidden or
 * left out, so they take neither height nor spacing.
 */
#include "app/ui/settings/page_rules.hpp"

#include <algorithm>
#include <array>

namespace vantrel::ui::settings {

namespace {

constexpr double row_spacing = 16;
constexpr double page_spacing = 18;
constexpr Hints spacer{0, 0, unbounded, 1};

Cell cell(const Hints& h) { return {h}; }
// A hidden cell keeps its slot in a fixed array while stack_info skips it together with its
// spacing.
Cell maybe(const std::optional<Hints>& h) { return h ? Cell{*h} : Cell{{}, false}; }

// A page body: a stretching stack with no padding.
Hints body(std::span<const Cell> cells, double spacing = page_spacing) { return stack_info(cells, {spacing}); }

// A row of a text (left, stretch 1, in a non-stretching wrapper) and a right block.
Hints text_and_block(const Hints& left, const Hints& right) {
    // The text's fixed height must not cap the row, hence the dropped maximum. A status of 48
    // beside a button of 32 makes the row at least 48 high; one of 17 leaves it at 32.
    const std::array cells{cell(non_stretching(left)), cell(right)};
    return wrapped_row(across_info(cells));
}

}  // namespace

// Minimum, preferred and maximum are the same, so the text asks for exactly its wrapped height.
Hints text_info(const Measure& measure, const Text& text, double width) {
    const double h = measure(text, width);
    return {h, h, h, 0};
}

double row_left_width(double row_width, double right_width) {
    // The left cell stretches over what the fixed right cell and the gap leave: 400 wide with 120
    // on the right gives 400 - 120 - 16 = 264.
    const std::array cells{Cell{{0, 0, unbounded, 1}}, Cell{{right_width, right_width, right_width, 0}}};
    return widgets::solve_box(cells, {0, 0, row_spacing}, row_width)[0].size;
}

Hints options_info(std::span<const Hints> rows) {
    std::vector<Cell> cells;
    for (const Hints& row : rows) cells.push_back(cell(row));
    // No spacing here, because an option row's height already includes the gap above it.
    return body(cells, 0);
}

Hints cloud_page(const Measure& measure, const CloudPage& page, double width) {
    std::vector<Cell> heading{cell(text_info(measure, page.title, width))};
    if (page.first_line) heading.push_back(cell(text_info(measure, *page.first_line, width)));
    for (const Text& line : page.lines) heading.push_back(cell(text_info(measure, line, width)));
    if (page.last_line) heading.push_back(cell(text_info(measure, *page.last_line, width)));
    const std::array cells{cell(stack_info(heading, {4})),
                           cell(divider_info),
                           cell(page.options),
                           page.panel_divider ? cell(divider_info) : Cell{{}, false},
                           maybe(page.backup_panel),
                           maybe(page.restore_row)};
    return body(cells);
}

Hints optional_data_page(const Measure& measure, const OptionalDataPage& page, double width) {
    const double status_width = row_left_width(width, page.remove_width);
    const std::array cells{cell(text_info(measure, page.title, width)),
                           cell(text_and_block(text_info(measure, page.status, status_width), button_info)),
                           cell(divider_info),
                           cell(page.options)};
    return body(cells);
}

Hints preset_list_info(double list_height) {
    const double h = std::min(list_height, preset_list_limit) + 2;
    // The preferred 0 lies below the minimum, so clamping brings it up to the same height; a
    // longer list stops growing at preset_list_limit.
    return {h, 0, h, 1};
}

Hints presets_page(const Measure& measure, const PresetsPage& page, double width) {
    const std::array list_block{
        cell(text_info(measure, page.title, width)),
        page.empty_note ? cell(text_info(measure, *page.empty_note, width)) : Cell{{}, false},
        page.list_height ? cell(preset_list_info(*page.list_height)) : Cell{{}, false}};

    const double folder_width = row_left_width(width, page.buttons_width);
    const std::array folder_column{
        cell(text_info(measure, page.folder_label, folder_width)),
        page.folder_path ? cell(text_info(measure, *page.folder_path, folder_width)) : Cell{{}, false}};
    // A negative count would turn into a huge size when cast, so it is raised to 0 first.
    std::vector<Cell> buttons(static_cast<std::size_t>(std::max(page.buttons, 0)), cell(button_info));
    const Hints button_group = non_stretching(across_info(buttons));
    const std::array folder_row{cell(stack_info(folder_column, {3, 0, 0, false})), cell(button_group)};

    const std::array cells{cell(stack_info(list_block, {8})), cell(divider_info),
                           cell(wrapped_row(across_info(folder_row)))};
    return body(cells);
}

Hints edits_page(const Measure& measure, const EditsPage& page, double width) {
    const std::array heading{cell(text_info(measure, page.title, width)), cell(text_info(measure, page.summary, width)),
                             cell(text_info(measure, page.last_backup, width))};
    const double label_width = row_left_width(width, page.back_up_width);
    const Hints back_up_row = text_and_block(text_info(measure, page.back_up_label, label_width), button_info);
    const bool files = page.can_pick_files;
    // Without file picking the page ends at the options: the second divider goes along with the
    // two rows.
    const std::array cells{cell(stack_info(heading, {4})),
                           cell(back_up_row),
                           cell(divider_info),
                           cell(page.options),
                           files ? cell(divider_info) : Cell{{}, false},
                           files ? cell(page.import_row) : Cell{{}, false},
                           files ? cell(page.restore_row) : Cell{{}, false}};
    return body(cells);
}

Hints keyboard_page(const Measure& measure, const KeyboardPage& page, double width) {
    std::vector<Cell> cells{cell(text_info(measure, page.lead, width))};
    for (const Hints& entry : page.entries) cells.push_back(cell(entry));
    // The heading box: the title on one line, 14 px above it and 2 below.
    const Hints title = text_info(measure, page.mouse_title, -1);
    // The 16 is the 14 above plus the 2 below, so a title 17 high makes a box of 33.
    cells.push_back(cell({title.min + 16, widgets::clamped_preferred(title) + 16,
                          std::max(title.max + 16, title.min + 16), title.stretch}));
    for (int i = 0; i < page.gestures; ++i) cells.push_back(cell(fixed_info(mouse_row_height)));
    return body(cells, 6);
}

Hints about_page(const Measure& measure, const AboutPage& page, double width) {
    const std::array across{cell({64, page.logo_width, 64, 0}), cell(page.text_column_width), cell(spacer),
                            cell(page.links_width)};
    const auto placed = widgets::solve_box(across, {0, 0, row_spacing}, width);
    const double logo_width = placed[0].size;
    const double text_width = placed[1].size;
    // Scales the height with the width: a logo of 128 by 64 drawn 64 wide is 32 high. A width of 0
    // skips the division and keeps the given height.
    const double logo_height = page.logo_width > 0 ? page.logo_height * logo_width / page.logo_width : page.logo_height;
    const std::array text_column{cell(fixed_info(page.wordmark_height)),
                                 cell(text_info(measure, page.version, text_width)),
                                 cell(text_info(measure, page.copyright, text_width))};
    std::vector<Cell> links;
    for (const Hints& row : page.links) links.push_back(cell(row));
    const std::array header{cell({64, logo_height, 64, 0}), cell(stack_info(text_column, {page.text_column_spacing})),
                            cell(spacer), cell(stack_info(links, {6, 0, 0, false}))};

    // The badge holder is never lower than the badge at this width.
    const double m = page.badge_min_height;
    // The maximum is raised to the badge's height first because std::clamp needs its lower bound
    // not above its upper. With a badge of 50 and a holder maximum of 40, the holder is fixed at
    // 50.
    const double holder_max = std::max(page.badge_holder.max, m);
    const Hints holder{m, std::clamp(page.badge_holder.preferred, m, holder_max), holder_max, page.badge_holder.stretch};
    const std::array built_with{cell(text_info(measure, page.built_with_title, width)), cell(holder)};

    // The divider after the updates panel and options appears when at least one of them is
    // present; with neither, the GPU row follows the first divider directly.
    const std::array cells{cell(across_info(header)),
                           cell(divider_info),
                           maybe(page.updates_panel),
                           maybe(page.options),
                           page.updates_panel || page.options ? cell(divider_info) : Cell{{}, false},
                           cell(page.gpu_row),
                           cell(divider_info),
                           cell(stack_info(built_with, {4}))};
    return body(cells);
}

}  // namespace vantrel::ui::settings
