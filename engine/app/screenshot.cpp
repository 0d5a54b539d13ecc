/*
 * Chooses between two sources for one PNG: the frame handed in, or a fresh offscreen drawing;
 * `error` comes from the step that failed.
 */
#include "engine/app/screenshot.h"

#include "engine/render/offscreen_frame.h"

namespace eng {

bool WriteScreenshot(World& world, const AppOptions& options, const std::string& file, Bitmap finalFrame,
                     std::string& error) {
    Bitmap image = std::move(finalFrame);
    if (image.Empty()) image = RenderWorldOffscreen(world, options.windowWidth, options.windowHeight, &error);
    if (image.Empty()) return false;
    return WritePngFile(file, image, &error);
}

}  // namespace eng
