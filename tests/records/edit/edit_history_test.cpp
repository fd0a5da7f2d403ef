/*
 * Exercises the edit history at three levels: record_step's choice between folding a change and
 * adding a step, the moves and limits of EditHistory itself, and the stored JSON. Tests of merging
 * go through Recorder, whose hand-set clock makes the time window exact. Tests of moving and
 * trimming start from numbered, where a step's label tells which one survived. Texts that must be
 * refused are tried on both the whole and the packed reader, because the two have to agree.
 */
#include "records/edit/history/edit_history.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace edit = vantrel_core::edit;
namespace history = vantrel_core::edit::history;

namespace edit_history_test {

edit::Edit with_exposure(float v) {
    edit::Edit e;
    e.develop.exposure = v;
    return e;
}

// Step i carries i as its label and its exposure. A push makes the new step current, so select has
// to come last. Keep count at 1000 or less: beyond that push drops the oldest steps and index and
// label no longer match.
edit::EditHistory numbered(std::size_t count, std::size_t current) {
    edit::EditHistory h(edit::Step{0, "0", with_exposure(0.0f), std::nullopt});
    for (std::size_t i = 1; i < count; ++i) h.push(edit::Step{0, std::to_string(i), with_exposure(float(i)), std::nullopt});
    h.select(current);
    return h;
}

// Each call allocates its own operation, so two strokes of the same x are equal in value but
// differ in address; the sharing test depends on that.
std::shared_ptr<const edit::PaintOp> stroke(std::uint16_t x) {
    return std::make_shared<const edit::PaintOp>(edit::PaintOp{edit::Stroke{0.1f, 0.5f, 1.0f, false, {{x, 2}, {3, 4}}}});
}

// A clock the test moves by hand.
struct FakeClock {
    std::int64_t now = 1'000'000;
    // The returned function reads `now` through this object, so it sees later changes of the time
    // and must not outlive the clock.
    history::Clock fn() {
        return [this] { return now; };
    }
};

// The slot starts with one unedited step, so the step counts in the tests are one higher than the
// number of recorded steps.
struct Recorder {
    FakeClock clock;
    history::HistorySlot slot{edit::EditHistory(edit::Step{0, "Opened", edit::Edit{}, std::nullopt}), {}, false};
    bool record(const edit::Edit& e, bool force = false) { return history::record_step(slot, e, force, false, clock.fn()); }
    edit::EditHistory& h() { return *slot.history; }
};

TEST(RecordStep, MergesWithinTheWindowOnly) {
    struct Case {
        std::int64_t gap;
        std::size_t steps;
    };
    // The gap runs from the last fold, not from the step's start: 1499 still merges although 1699
    // have passed since 0.25 was recorded, and 1500 opens a third step. With -5 the clock has gone
    // backwards, which opens a new step too.
    for (const Case c : {Case{1000, 2}, Case{1499, 2}, Case{1500, 3}, Case{1600, 3}, Case{-5, 3}}) {
        Recorder r;
        ASSERT_TRUE(r.record(with_exposure(0.25f)));
        r.clock.now += 200;
        ASSERT_TRUE(r.record(with_exposure(0.3f)));  // folds into the second step
        r.clock.now += c.gap;
        ASSERT_TRUE(r.record(with_exposure(0.5f)));
        EXPECT_EQ(r.h().steps().size(), c.steps) << c.gap;
        // A fold also renames the step, so the label shows the newest value whether or not the
        // change merged.
        EXPECT_EQ(r.h().current_step().label, "Exposure +0.50");
    }
}

// The clock stands still throughout, so the time window never separates two changes here and the
// other rules have to.
TEST(RecordStep, RulesAroundMerging) {
    Recorder r;
    EXPECT_FALSE(r.record(edit::Edit{}));  // nothing changed
    ASSERT_TRUE(r.record(with_exposure(0.25f)));
    // Dragged back to the previous value within the window: the step vanishes.
    ASSERT_TRUE(r.record(edit::Edit{}));
    EXPECT_EQ(r.h().steps().size(), 1u);
    EXPECT_EQ(r.h().current(), 0u);
    // Forced steps and the no-merge flag never fold; a pending label replaces the computed one.
    ASSERT_TRUE(r.record(with_exposure(0.25f)));
    ASSERT_TRUE(r.record(with_exposure(0.5f), true));
    r.slot.no_merge = true;
    ASSERT_TRUE(r.record(with_exposure(0.75f)));
    r.slot.pending_label = "Paste settings";
    ASSERT_TRUE(r.record(with_exposure(1.0f)));
    // Counted up: 0.25 makes two steps, the forced 0.5 three, the unmerged 0.75 four and the
    // labelled 1.0 five.
    EXPECT_EQ(r.h().steps().size(), 5u);
    EXPECT_EQ(r.h().current_step().label, "Paste settings");
    EXPECT_FALSE(r.h().current_step().merge_key);
    // After undo a new change drops the redo steps.
    ASSERT_TRUE(r.h().undo());
    ASSERT_TRUE(r.h().undo());
    // Two undos went from index 4 to 2. The new value takes the place of steps 3 and 4 and is not
    // folded into step 2, which leaves four steps with index 3 current.
    ASSERT_TRUE(r.record(with_exposure(2.0f)));
    EXPECT_EQ(r.h().steps().size(), 4u);
    EXPECT_EQ(r.h().current(), 3u);
}

TEST(EditHistory, UndoRedoSelectClear) {
    auto h = numbered(20, 5);
    const auto rev = h.revision();
    EXPECT_EQ(h.undo()->develop.exposure, 4.0f);
    EXPECT_EQ(h.redo()->develop.exposure, 5.0f);
    EXPECT_FALSE(h.select(20));
    // Undo and redo raise the revision by one each. The refused select (20 is one past the last
    // index, 19) must not touch it.
    EXPECT_EQ(h.revision(), rev + 2);
    // Clearing keeps the edit of the current step, 5.0, and not that of the newest one, 19.0.
    h.clear(77);
    ASSERT_EQ(h.steps().size(), 1u);
    EXPECT_EQ(h.current_step().label, "History cleared");
    EXPECT_EQ(h.current_step().at, 77);
    EXPECT_EQ(h.current_step().edit.develop.exposure, 5.0f);
    EXPECT_FALSE(h.undo());
    EXPECT_FALSE(h.redo());
}

TEST(EditHistory, Trimming) {
    struct Case {
        std::size_t count, current, limit, first, new_current, size;
    };
    // Old steps go first, but never the current one; what is still too many goes from the redo
    // end. With 150 steps, current 10 and limit 100, ten go from the front and forty from the
    // back, leaving labels 10 to 109. A limit of 0 still keeps the current step.
    for (const Case c : {Case{150, 10, 100, 10, 0, 100}, Case{150, 149, 100, 50, 99, 100}, Case{150, 0, 100, 0, 0, 100},
                         Case{150, 140, 100, 50, 90, 100}, Case{5, 3, 0, 3, 0, 1}}) {
        auto h = numbered(c.count, c.current);
        h.trim(c.limit);
        EXPECT_EQ(h.steps().size(), c.size) << c.current;
        EXPECT_EQ(h.current(), c.new_current) << c.current;
        EXPECT_EQ(h.steps().front().label, std::to_string(c.first)) << c.current;
    }
}

TEST(EditHistory, ThousandStepCap) {
    auto h = numbered(1000, 999);
    EXPECT_EQ(h.steps().size(), 1000u);
    // The push makes 1001 steps, so step "0" falls off the front and the new one lands on index
    // 999 again.
    h.push(edit::Step{0, "new", with_exposure(-1.0f), std::nullopt});
    EXPECT_EQ(h.steps().size(), 1000u);
    EXPECT_EQ(h.current(), 999u);
    EXPECT_EQ(h.steps().front().label, "1");
    EXPECT_EQ(h.current_step().label, "new");
}

TEST(EditHistory, OutsideChangesAndAmend) {
    auto h = numbered(3, 2);
    edit::Edit rated = h.current_step().edit;
    rated.rating = 4;
    // A changed rating alone is written into the current step, while the changed exposure below
    // gets a step of its own.
    h.record_outside_change(rated, 9);
    EXPECT_EQ(h.steps().size(), 3u);
    EXPECT_EQ(h.current_step().edit.rating, 4);
    h.record_outside_change(with_exposure(7.0f), 9);
    EXPECT_EQ(h.steps().size(), 4u);
    EXPECT_EQ(h.current_step().label, "Changed outside this session");
    // Amending the last step to its predecessor's edit removes it.
    h.amend_current(h.steps()[2].edit);
    EXPECT_EQ(h.steps().size(), 3u);
    EXPECT_EQ(h.current(), 2u);
}

TEST(StoredHistory, SharedStrokeIsOneObjectAgain) {
    auto op = stroke(1);
    edit::Edit e;
    edit::Mask m;
    m.id = 3;
    m.kind = edit::MaskKind::Linear;
    m.paint = {op};
    e.masks = {m};
    // Only this step has a merge key. Keys aren't stored, so the step reads back without one, and
    // the comparison with h below still holds because equality leaves the key out.
    edit::EditHistory h(edit::Step{5, "Opened", e, std::string("key")});
    for (int i = 1; i < 40; ++i) {
        e.develop.exposure = float(i);
        h.push(edit::Step{5 + i, "step", e, std::nullopt});
    }
    // An equal but separately made operation shares the key too.
    e.masks[0].paint.push_back(stroke(1));
    h.push(edit::Step{99, "last", e, std::nullopt});
    const std::string text = h.to_json();
    EXPECT_EQ(text.rfind(R"({"current":40,"paint":{")", 0), 0u) << text.substr(0, 80);
    EXPECT_EQ(text.find(R"("op":"stroke")"), text.rfind(R"("op":"stroke")"));  // stored once

    auto back = edit::EditHistory::from_json(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, h);
    ASSERT_EQ(back->steps().size(), 41u);
    const auto& first = back->steps().front().edit.masks[0].paint[0];
    // Sharing is checked by address, since equal copies would pass a comparison of values. Both
    // strokes of the last step must point to the one object as well.
    for (const auto& step : back->steps()) {
        for (const auto& p : step.edit.masks[0].paint) EXPECT_EQ(p.get(), first.get());
    }
    for (const auto& step : back->steps()) EXPECT_FALSE(step.merge_key);
    EXPECT_EQ(back->to_json(), text);
}

TEST(StoredHistory, EmptyPaintMapAndOperationsInPlace) {
    edit::EditHistory h(edit::Step{1, "Opened", edit::Edit{}, std::nullopt});
    const std::string text = h.to_json();
    EXPECT_NE(text.find(R"("paint":{})"), std::string::npos);
    // White space after the closing brace is accepted; any other trailing text is refused, as the
    // next test shows.
    EXPECT_TRUE(edit::EditHistory::from_json(text + " \n"));
}

TEST(StoredHistory, UnreadableTexts) {
    edit::Edit e;
    edit::Mask m;
    m.paint = {stroke(9)};
    e.masks = {m};
    edit::EditHistory h(edit::Step{1, "Opened", e, std::nullopt});
    const std::string good = h.to_json();
    ASSERT_TRUE(edit::EditHistory::from_json(good));
    // The paint map's opening text is 10 characters long, and the 16 after it are the first
    // operation's key.
    const std::string key = good.substr(good.find(R"("paint":{")") + 10, 16);

    // Changes the first match only. If `from` isn't in the text, replace throws std::out_of_range,
    // so a case can't quietly test the unchanged text.
    auto replaced = [&](std::string_view from, std::string_view to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // With a single step, 0 is the only valid current index, so both 1 and -1 fail. The key is
    // replaced together with the bracket after it, which picks the step's reference and not the
    // map's entry; the step then names an operation the map lacks. Unlike an edit, a history has
    // no array form.
    const std::string cases[] = {
        "",
        "{}",
        good + "x",
        good.substr(0, good.size() - 1),
        replaced(R"("current":0)", R"("current":1)"),
        replaced(R"("current":0)", R"("current":-1)"),
        replaced(R"("current":0,)", ""),
        replaced(R"("current":0,)", R"("current":0,"current":0,)"),
        replaced(R"("label":"Opened")", R"("label":"Opened","at":1)"),
        replaced(R"("rating":0)", R"("rating":0,"rating":0)"),  // a repeated key of the edit too
        replaced("\"" + key + "\"]", R"("0000000000000000"])"),
        replaced(R"("label":"Opened")", R"("label":3)"),
        R"({"current":0,"paint":{},"steps":[]})",
        R"({"current":0,"paint":{},"steps":{}})",
        R"([0,{},[]])",
    };
    for (const auto& text : cases) {
        EXPECT_FALSE(edit::EditHistory::from_json(text)) << text;
        EXPECT_FALSE(edit::EditHistory::packed_from_json(text)) << text;
    }
    // Points that aren't whole points' Base64 are refused however they are held.
    const std::string points = good.substr(good.find(R"("points":")") + 10, 8);
    // Seven characters in place of eight break Base64's groups of four, and "!" is outside its
    // alphabet.
    for (const auto& bad : {points.substr(0, 7), points.substr(0, 6) + "!!"}) {
        const auto text = replaced(points, bad);
        EXPECT_FALSE(edit::EditHistory::from_json(text)) << text;
        EXPECT_FALSE(edit::EditHistory::packed_from_json(text)) << text;
    }
}

// The form earlier versions stored, keys included: a paint operation's key is the hash of its text.
TEST(StoredHistory, TheStoredFormIsAsItWas) {
    edit::Edit e;
    edit::Mask m;
    m.id = 2;
    m.kind = edit::MaskKind::Subject;
    // The stroke is painted first, yet the map below lists the fill first because its keys are
    // sorted. The order of painting survives only in the mask's own list of keys.
    m.paint = {stroke(9), std::make_shared<const edit::PaintOp>(edit::PaintOp{*edit::Fill::make(2, 1, {0, 255})})};
    e.masks = {m};
    edit::EditHistory h(edit::Step{7, "Opened", edit::Edit{}, std::nullopt});
    h.push(edit::Step{8, "Paint \"é\"", e, std::nullopt});
    const std::string text = h.to_json();
    // Keys depend on the exact text, so a change in number format or field order would change them
    // too. The radius 0.1f appears as 0.10000000149011612, the float's value widened to double.
    EXPECT_EQ(text.substr(0, text.find(R"(,"steps")")), R"({"current":1,"paint":{"0abc6d0a0ee36fcc":{"op":"fill","png":"iVBORw0KGgoAAAANSUhEUgAAAAIAAAABCAAAAADRSSBWAAAAC0lEQVQI12Ng+A8AAQIBANrGEswAAAAASUVORK5CYII=","size":[2,1]},)"
              R"("c0b77e68372f6310":{"erase":false,"flow":1.0,"hardness":0.5,"op":"stroke","points":"CQACAPr/AgA=","radius":0.10000000149011612}})");
    const std::string last = text.substr(text.rfind(R"("paint":[)"));
    EXPECT_EQ(last, R"("paint":["c0b77e68372f6310","0abc6d0a0ee36fcc"],"shape":{"type":"empty"},"visible":true}],"noise":null,"preset":null,)"
              R"("preset_copy":null,"rating":0,"raw_engine":null,"sharpening":null,"spots":[],"white_balance":null},"label":"Paint \"é\""}]})");
}

// Read packed, a history holds its strokes as their text and its fills as their PNGs, and is the
// history read whole.
TEST(StoredHistory, APackedReadingHoldsTheTextsItRead) {
    edit::Edit e;
    edit::Mask m;
    m.paint = {stroke(9), std::make_shared<const edit::PaintOp>(edit::PaintOp{*edit::Fill::make(64, 64, std::vector<std::uint8_t>(4096, 7))})};
    e.masks = {m};
    edit::EditHistory h(edit::Step{1, "Opened", edit::Edit{}, std::nullopt});
    h.push(edit::Step{2, "Paint", e, std::nullopt});
    e.rating = 3;
    e.develop.exposure = 1;
    h.push(edit::Step{3, "Exposure", e, std::nullopt});
    const std::string text = h.to_json();
    const auto whole = edit::EditHistory::from_json(text);
    const auto packed = edit::EditHistory::packed_from_json(text);
    ASSERT_TRUE(whole && packed);
    EXPECT_EQ(*packed, *whole);
    EXPECT_EQ(packed->to_json(), text);
    const auto& paint = packed->steps().back().edit.masks.at(0).paint;
    EXPECT_TRUE(std::get<edit::Stroke>(paint.at(0)->value).is_packed());
    EXPECT_TRUE(std::get<edit::Fill>(paint.at(1)->value).is_packed());
    // Packed operations are shared between steps as well, so the later step holds the same object
    // and not a second copy.
    EXPECT_EQ(paint.at(0).get(), packed->steps()[1].edit.masks.at(0).paint.at(0).get());

    // A field of the other kind of operation is skipped either way.
    std::string odd = text;
    // The extra field stands before "op", so a reader meets it before it knows the kind of
    // operation. The entry keeps its old key although its text has changed, and must still be
    // read.
    odd.insert(odd.find(R"("op":"fill")"), R"("points":"AAAA",)");
    const auto odd_whole = edit::EditHistory::from_json(odd);
    const auto odd_packed = edit::EditHistory::packed_from_json(odd);
    ASSERT_TRUE(odd_whole && odd_packed);
    EXPECT_EQ(*odd_packed, *odd_whole);
}

TEST(StoredHistory, NumbersThatAreNotFiniteNeverReachTheSteps) {
    // Stored as null they could never be read back, and with them the whole history.
    Recorder r;
    EXPECT_TRUE(r.record(with_exposure(1.0f)));
    // NaN differs even from itself, so a plain test for "has the edit changed" would let it in.
    // All three ways of changing the history must turn the value away and leave the step of 1.0 as
    // it was.
    for (const float bad : {std::nanf(""), INFINITY, -INFINITY}) {
        EXPECT_FALSE(r.record(with_exposure(bad)));
        r.h().amend_current(with_exposure(bad));
        r.h().record_outside_change(with_exposure(bad), 5);
    }
    EXPECT_EQ(r.h().steps().size(), 2u);
    EXPECT_EQ(r.h().current_step().edit, with_exposure(1.0f));
    EXPECT_TRUE(r.record(with_exposure(2.0f)));  // folds into the step of 1.0
    const auto back = edit::EditHistory::from_json(r.h().to_json());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->steps().size(), 2u);
    EXPECT_EQ(back->current_step().edit, with_exposure(2.0f));
}

}  // namespace edit_history_test
