#pragma once
// Member kinds of the UI globals beside the plain property (property.hpp): row lists, bound
// properties, develop values watched by a change tracker, and properties whose setter name is
// taken by a callback of the same global.
#include "app/ui/globals/property.hpp"
#include "app/ui/globals/row_model.hpp"

// VANTREL_UI_LIST(name): a row model that lives as long as the global; the logic changes its
// rows in place through name()->set_rows(...).
#define VANTREL_UI_LIST(name)                                                      \
    Q_PROPERTY(vantrel::ui::globals::RowModel* name READ name CONSTANT)            \
public:                                                                            \
    ::vantrel::ui::globals::RowModel* name() const { return &name##_; }            \
                                                                                   \
private:                                                                           \
    mutable ::vantrel::ui::globals::RowModel name##_;

// VANTREL_UI_BOUND_PROPERTY(Type, name, start): a property that follows other members through
// bind_name(value) until anyone writes it with set_name(value); a write replaces the binding.
#define VANTREL_UI_BOUND_PROPERTY(Type, name, ...)                                  \
    Q_PROPERTY(Type name READ name WRITE set_##name NOTIFY name##_changed)          \
public:                                                                             \
    Type name() const { return name##_; }                                           \
    void set_##name(const Type& value) {                                            \
        name##_bound_ = false;                                                      \
        if (::vantrel::ui::globals::store(name##_, value)) Q_EMIT name##_changed();   \
    }                                                                               \
    bool name##_bound() const { return name##_bound_; }                             \
    Q_SIGNAL void name##_changed();                                                 \
                                                                                    \
private:                                                                            \
    void bind_##name(const Type& value) {                                           \
        if (name##_bound_ && ::vantrel::ui::globals::store(name##_, value)) Q_EMIT name##_changed(); \
    }                                                                               \
    Type name##_{__VA_ARGS__};                                                      \
    bool name##_bound_ = true;

// VANTREL_UI_PROPERTY_WRITTEN(Type, name, start): as VANTREL_UI_PROPERTY, for a property whose
// set_name is the name of a callback of the same global (CropState's `set_straighten` beside
// `straighten`); the logic writes it with write_name.
#define VANTREL_UI_PROPERTY_WRITTEN(Type, name, ...)                                \
    Q_PROPERTY(Type name READ name WRITE write_##name NOTIFY name##_changed)        \
public:                                                                             \
    Type name() const { return name##_; }                                           \
    void write_##name(const Type& value) {                                          \
        if (::vantrel::ui::globals::store(name##_, value)) Q_EMIT name##_changed();   \
    }                                                                               \
    Q_SIGNAL void name##_changed();                                                 \
                                                                                    \
private:                                                                            \
    Type name##_{__VA_ARGS__};

// VANTREL_DEVELOP_VALUE(Type, name, index, start): a develop slider or switch. A write that
// changes the value marks its change tracker; the tracker reports to `changed` later, in the
// global's deferred pass, never inside the setter.
#define VANTREL_DEVELOP_VALUE(Type, name, index, ...)                               \
    Q_PROPERTY(Type name READ name WRITE set_##name NOTIFY name##_changed)          \
public:                                                                             \
    Type name() const { return name##_; }                                           \
    void set_##name(const Type& value) {                                            \
        if (!::vantrel::ui::globals::store(name##_, value)) return;                 \
        Q_EMIT name##_changed();                                                      \
        trackers_.mark_dirty(index);                                                \
    }                                                                               \
    Q_SIGNAL void name##_changed();                                                 \
                                                                                    \
private:                                                                            \
    Type name##_{__VA_ARGS__};
