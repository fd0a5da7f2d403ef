#pragma once
// A single-threaded shared cell with a borrow state: 0 free, n > 0 shared borrows, -1 one
// exclusive borrow. Borrowing against the state is a broken invariant and stops the program;
// `try_borrow_mut` is for the few repeated checks that may skip a turn instead.
#include "app/editor/fault.hpp"

#include <optional>
#include <utility>

namespace vantrel::editor {

template <class T>
class Cell {
public:
    template <class... A>
    explicit Cell(A&&... args) : value_(std::forward<A>(args)...) {}
    Cell(const Cell&) = delete;
    Cell& operator=(const Cell&) = delete;

    class Ref {
    public:
        explicit Ref(Cell& cell) : cell_(&cell) { ++cell_->state_; }
        Ref(Ref&& other) noexcept : cell_(std::exchange(other.cell_, nullptr)) {}
        Ref& operator=(Ref&&) = delete;
        ~Ref() {
            if (cell_) --cell_->state_;
        }
        const T& operator*() const { return cell_->value_; }
        const T* operator->() const { return &cell_->value_; }

    private:
        Cell* cell_;
    };

    class RefMut {
    public:
        explicit RefMut(Cell& cell) : cell_(&cell) { cell_->state_ = -1; }
        RefMut(RefMut&& other) noexcept : cell_(std::exchange(other.cell_, nullptr)) {}
        RefMut& operator=(RefMut&&) = delete;
        ~RefMut() { release(); }
        // Ends the borrow early, before calling code that borrows the cell itself.
        void release() {
            if (cell_) std::exchange(cell_, nullptr)->state_ = 0;
        }
        T& operator*() const { return cell_->value_; }
        T* operator->() const { return &cell_->value_; }

    private:
        Cell* cell_;
    };

    Ref borrow() {
        if (state_ < 0) broken_invariant("the editor is already borrowed for writing");
        return Ref(*this);
    }
    RefMut borrow_mut() {
        if (state_ != 0) broken_invariant("the editor is already borrowed");
        return RefMut(*this);
    }
    // None while any borrow is held.
    std::optional<RefMut> try_borrow_mut() {
        if (state_ != 0) return std::nullopt;
        return std::optional<RefMut>(std::in_place, *this);
    }
    int borrow_state() const { return state_; }

private:
    int state_ = 0;
    T value_;
};

}  // namespace vantrel::editor
