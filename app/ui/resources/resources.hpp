#pragma once
// The window's built-in resources: the Inter faces and the program icon.
#include <QIcon>
#include <QImage>

namespace vantrel::ui::resources {

// Registers the four Inter faces (Bold, Medium, Regular, SemiBold, in this order) with the
// application's font database. They are part of the program: a face the renderer rejects is a
// broken invariant and stops the program.
void register_fonts();

// The program icon, 256 × 256 with alpha (and 1024 × 1024).
QIcon icon();
QImage icon_image(int size);

}  // namespace vantrel::ui::resources
