/*
 * Shows a software-rendered Vulkan window by letting the X server read finished frames straight
 * out of shared memory segments. Surface creation records which X window belongs to a surface;
 * swapchain creation looks that record up, tests device, format and server, and either builds a
 * chain of images over such segments or hands the call to the driver. Acquire and present then
 * work as a ring: present waits for drawing, queues the put and leaves a cookie on the image, and
 * the next acquire of that image waits for the cookie's reply. Handles found in the shared map
 * take this path, and other handles go to the driver unchanged.
 */
#include "app/startup/shm_present.hpp"

#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <vulkan/vulkan_xcb.h>

#include "app/startup/qt_queue_routing.hpp"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace vantrel::startup::shm_present {
namespace {

// Copied from the surface's create info. The connection is borrowed: nothing here closes it, so it
// has to outlive the swapchains that use it.
struct Window {
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = 0;
};

// One image of a swapchain: a linear image whose memory is a shared memory segment that the
// X server knows, and the round trip after its last put (the server has read it once answered).
struct Image {
    VkImage image = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;
    void* pixels = nullptr;
    xcb_shm_seg_t segment = 0;
    // Holds a value from the put until its reply is collected, by the next acquire of this image
    // or by its release. Each cookie's reply must be fetched once and freed.
    std::optional<xcb_get_input_focus_cookie_t> shown;
};

// The address of this record doubles as the VkSwapchainKHR handle, so it lives on the heap and
// must not move while the handle is in use.
struct Swapchain {
    VkDevice device = VK_NULL_HANDLE;
    Window target;
    xcb_gcontext_t gc = 0;
    std::uint8_t depth = 24;
    VkExtent2D extent{};
    std::uint32_t row_pixels = 0;  // the images' rows, in pixels (their pitch)
    std::vector<Image> images;
    // Index of the image the next acquire hands out, always below images.size().
    std::uint32_t next = 0;
    // One fence reused by every present of the chain; it has to be unsignalled whenever a present
    // submits with it.
    VkFence drawn = VK_NULL_HANDLE;
};

// The mutex guards the two maps, not the contents of a Swapchain. Those are used after the lock is
// gone and rely on Vulkan's rule that the caller synchronises access to a swapchain.
struct State {
    std::mutex mutex;
    std::map<VkSurfaceKHR, Window> surfaces;
    std::map<VkSwapchainKHR, std::unique_ptr<Swapchain>> swapchains;
    std::atomic<unsigned long long> frames{0};
};

State& state() {
    static State* s = new State;  // outlives every window's last frame
    return *s;
}

// The pointer outlives the lock, so it stays good only as long as nobody destroys that swapchain
// meanwhile. An unknown or null handle gives null, which callers take to mean the driver's.
Swapchain* ours(VkSwapchainKHR handle) {
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    auto it = s.swapchains.find(handle);
    return it == s.swapchains.end() ? nullptr : it->second.get();
}

// Costs a round trip to the server. A failed query has no reply and counts as absent; free accepts
// the null.
bool has_extension(xcb_connection_t* c, const char* name) {
    auto cookie = xcb_query_extension(c, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_query_extension_reply_t* reply = xcb_query_extension_reply(c, cookie, nullptr);
    const bool present = reply && reply->present;
    std::free(reply);
    return present;
}

// The driver presents a software device's frames through shared memory itself where the
// server has DRI3 and Present; elsewhere it writes them down the socket.
bool driver_shares_memory(xcb_connection_t* c) { return has_extension(c, "DRI3") && has_extension(c, "Present"); }

// The presence check must come first: xcb shuts the connection down when a request is sent for an
// extension the server lacks. A good answer doesn't prove that the server can reach our segments;
// the checked attach in make_image settles that.
bool server_shares_memory(xcb_connection_t* c) {
    if (!has_extension(c, "MIT-SHM")) return false;
    xcb_shm_query_version_reply_t* version = xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr);
    const bool ok = version != nullptr;
    std::free(version);
    return ok;
}

// The window's depth, if its pixels are 32-bit words with red, green and blue in the bytes of a
// little-endian BGRA image.
std::optional<std::uint8_t> bgra_depth(const Window& w) {
    // Either reply may be null, for instance when the window is already gone; the result is then
    // empty and the driver's swapchain is used.
    auto* attributes =
        xcb_get_window_attributes_reply(w.connection, xcb_get_window_attributes(w.connection, w.window), nullptr);
    auto* geometry = xcb_get_geometry_reply(w.connection, xcb_get_geometry(w.connection, w.window), nullptr);
    std::optional<std::uint8_t> depth;
    if (attributes && geometry && (geometry->depth == 24 || geometry->depth == 32)) {
        // The window names its visual only by id, so the masks have to be found by walking
        // screens, depths and visuals. The break leaves the innermost loop alone; the outer ones
        // stop once depth is set.
        for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(w.connection)); screens.rem && !depth;
             xcb_screen_next(&screens))
            for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem && !depth;
                 xcb_depth_next(&depths))
                for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals)) {
                    const xcb_visualtype_t& v = *visuals.data;
                    if (v.visual_id != attributes->visual) continue;
                    // Within a 32-bit word, mask 0xff is byte 0 on a little-endian server, 0xff00
                    // byte 1 and 0xff0000 byte 2. That gives blue, green, red in memory, the order
                    // of VK_FORMAT_B8G8R8A8.
                    if (v.red_mask == 0xff0000 && v.green_mask == 0xff00 && v.blue_mask == 0xff) depth = geometry->depth;
                    break;
                }
        const auto* setup = xcb_get_setup(w.connection);
        if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) depth.reset();
        // Depth doesn't settle the pixel size: a server may store depth 24 in 24 bits per pixel,
        // and rows of 4-byte pixels would then be misread.
        for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem && depth; xcb_format_next(&formats))
            if (formats.data->depth == *depth && formats.data->bits_per_pixel != 32) depth.reset();
    }
    std::free(attributes);
    std::free(geometry);
    return depth;
}

// Works on a half-made image too, since each step is skipped when its member is empty. The order
// matters: the server finishes reading before the detach, the image goes before the memory bound
// to it, and the imported memory is freed before its pages are unmapped.
void release(Swapchain& chain, Image& image) {
    if (image.shown) std::free(xcb_get_input_focus_reply(chain.target.connection, *image.shown, nullptr));
    image.shown.reset();
    if (image.segment) xcb_shm_detach(chain.target.connection, image.segment);
    if (image.image) vkDestroyImage(chain.device, image.image, nullptr);
    if (image.memory) vkFreeMemory(chain.device, image.memory, nullptr);
    if (image.pixels) shmdt(image.pixels);
    image = {};
}

// Serves both normal destruction and a failed make_swapchain. The device must have finished with
// the images by now. The flush sends the detach requests, without which the server would keep the
// segments alive.
void destroy(Swapchain& chain) {
    for (auto& image : chain.images) release(chain, image);
    if (chain.gc) xcb_free_gc(chain.target.connection, chain.gc);
    if (chain.drawn) vkDestroyFence(chain.device, chain.drawn, nullptr);
    xcb_flush(chain.target.connection);
}

// A linear image of the swapchain's format in a fresh shared segment the server has attached.
bool make_image(Swapchain& chain, const VkSwapchainCreateInfoKHR& info, std::uint64_t alignment, Image& out) {
    // An image has to declare at creation that imported host memory may be bound to it.
    VkExternalMemoryImageCreateInfo external{VK_STRUCTURE_TYPE_EXTERNAL_MEMORY_IMAGE_CREATE_INFO};
    external.handleTypes = VK_EXTERNAL_MEMORY_HANDLE_TYPE_HOST_ALLOCATION_BIT_EXT;
    VkImageCreateInfo create{VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO, &external};
    create.imageType = VK_IMAGE_TYPE_2D;
    create.format = info.imageFormat;
    create.extent = {info.imageExtent.width, info.imageExtent.height, 1};
    create.mipLevels = 1;
    create.arrayLayers = info.imageArrayLayers;
    create.samples = VK_SAMPLE_COUNT_1_BIT;
    create.tiling = VK_IMAGE_TILING_LINEAR;
    create.usage = info.imageUsage;
    create.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    create.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    // From here on a failure just returns false and leaves what exists in `out`; the caller's
    // destroy cleans it up.
    if (vkCreateImage(chain.device, &create, nullptr, &out.image) != VK_SUCCESS) return false;
    VkImageSubresource colour{VK_IMAGE_ASPECT_COLOR_BIT, 0, 0};
    VkSubresourceLayout layout{};
    vkGetImageSubresourceLayout(chain.device, out.image, &colour, &layout);
    VkMemoryRequirements needs{};
    vkGetImageMemoryRequirements(chain.device, out.image, &needs);
    // The put reads from the start of the segment and counts rows in whole pixels, so the offset
    // must be 0 and the pitch a multiple of 4 bytes. The chain stores a single pitch, so each
    // further image must match the first.
    if (layout.offset != 0 || layout.rowPitch % 4 != 0 || (chain.row_pixels && chain.row_pixels != layout.rowPitch / 4))
        return false;
    chain.row_pixels = static_cast<std::uint32_t>(layout.rowPitch / 4);
    // An import's size must be a multiple of the device's alignment, so round up: 10000 bytes at
    // an alignment of 4096 become 14095 / 4096 = 3 units, or 12288 bytes.
    const std::uint64_t size = (std::max<std::uint64_t>(needs.size, layout.size) + alignment - 1) / alignment * alignment;

    const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (id < 0) return false;
    out.pixels = shmat(id, nullptr, 0);
    // shmat reports failure as -1, not null. Resetting to null keeps release from detaching an
    // address that was never mapped.
    if (out.pixels == reinterpret_cast<void*>(-1)) {
        out.pixels = nullptr;
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    out.segment = xcb_generate_id(chain.target.connection);
    // The checked form waits for the server's verdict, so by the time the segment is marked for
    // removal the server has either attached it or refused.
    xcb_generic_error_t* error =
        xcb_request_check(chain.target.connection, xcb_shm_attach_checked(chain.target.connection, out.segment, id, 0));
    // Gone once both sides let go of it.
    shmctl(id, IPC_RMID, nullptr);
    // A refused attach leaves nothing to detach, so the id is cleared before release can see it.
    if (error) {
        std::free(error);
        out.segment = 0;
        return false;
    }

    // An extension function, so it is fetched from the device; null means the device doesn't offer
    // it.
    const auto host_pointer_properties = reinterpret_cast<PFN_vkGetMemoryHostPointerPropertiesEXT>(
        vkGetDeviceProcAddr(chain.device, "vkGetMemoryHostPointerPropertiesEXT"));
    VkMemoryHostPointerPropertiesEXT properties{VK_STRUCTURE_TYPE_MEMORY_HOST_POINTER_PROPERTIES_EXT};
    if (!host_pointer_properties ||
        host_pointer_properties(chain.device, VK_EXTERNAL_MEMORY_HANDLE_TYPE_HOST_ALLOCATION_BIT_EXT, out.pixels,
                                &properties) != VK_SUCCESS)
        return false;
    // The memory type must suit both the mapped pages and the image. The lowest common bit is
    // taken below: 0b0110 & 0b1100 = 0b0100 gives type 2. Zero has to be ruled out first, because
    // __builtin_ctz(0) is undefined.
    const std::uint32_t types = properties.memoryTypeBits & needs.memoryTypeBits;
    if (!types) return false;
    VkImportMemoryHostPointerInfoEXT import{VK_STRUCTURE_TYPE_IMPORT_MEMORY_HOST_POINTER_INFO_EXT};
    import.handleType = VK_EXTERNAL_MEMORY_HANDLE_TYPE_HOST_ALLOCATION_BIT_EXT;
    import.pHostPointer = out.pixels;
    VkMemoryAllocateInfo allocate{VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO, &import};
    allocate.allocationSize = size;
    allocate.memoryTypeIndex = static_cast<std::uint32_t>(__builtin_ctz(types));
    if (vkAllocateMemory(chain.device, &allocate, nullptr, &out.memory) != VK_SUCCESS) return false;
    // Bound at offset 0, so the image's first pixel is the segment's first byte, where the put
    // starts reading.
    return vkBindImageMemory(chain.device, out.image, out.memory, 0) == VK_SUCCESS;
}

// Our swapchain for the surface's window, or none where the driver's should be used.
std::unique_ptr<Swapchain> make_swapchain(VkDevice device, const VkSwapchainCreateInfoKHR& info) {
    // Each null return in this function means "use the driver's swapchain", not an error. The
    // cheap checks on device and format come before the round trips to the X server.
    const VkPhysicalDevice physical = physical_device_of(device);
    if (!physical) return nullptr;
    VkPhysicalDeviceExternalMemoryHostPropertiesEXT host{
        VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_EXTERNAL_MEMORY_HOST_PROPERTIES_EXT};
    VkPhysicalDeviceProperties2 properties{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PROPERTIES_2, &host};
    vkGetPhysicalDeviceProperties2(physical, &properties);
    // The alignment stays 0 when the driver doesn't fill in the host memory properties; it is also
    // a divisor in make_image, so 0 must not get through.
    if (properties.properties.deviceType != VK_PHYSICAL_DEVICE_TYPE_CPU || !host.minImportedHostPointerAlignment ||
        !device_imports_host_memory(device))
        return nullptr;
    // The server takes the bytes as they are, with no conversion, so only formats laid out like
    // the window's pixels qualify.
    if (info.imageFormat != VK_FORMAT_B8G8R8A8_UNORM && info.imageFormat != VK_FORMAT_B8G8R8A8_SRGB) return nullptr;
    if (info.imageArrayLayers != 1 || info.imageExtent.width == 0 || info.imageExtent.height == 0) return nullptr;
    Window target;
    {
        auto& s = state();
        // The record is copied out, so the lock isn't held during the round trips that follow.
        std::scoped_lock lock(s.mutex);
        auto it = s.surfaces.find(info.surface);
        if (it == s.surfaces.end()) return nullptr;
        target = it->second;
    }
    if (driver_shares_memory(target.connection) || !server_shares_memory(target.connection)) return nullptr;
    const auto depth = bgra_depth(target);
    if (!depth) return nullptr;

    auto chain = std::make_unique<Swapchain>();
    chain->device = device;
    chain->target = target;
    chain->depth = *depth;
    chain->extent = info.imageExtent;
    // Two frames may be in flight beside the one the server reads.
    chain->images.resize(std::max<std::uint32_t>(info.minImageCount, 3));
    bool made = true;
    // After the first failure the remaining images are skipped and stay empty, which release
    // tolerates.
    for (auto& image : chain->images) made = made && make_image(*chain, info, host.minImportedHostPointerAlignment, image);
    VkFenceCreateInfo fence{VK_STRUCTURE_TYPE_FENCE_CREATE_INFO};
    made = made && vkCreateFence(device, &fence, nullptr, &chain->drawn) == VK_SUCCESS;
    if (made) {
        chain->gc = xcb_generate_id(target.connection);
        const std::uint32_t no_exposures = 0;
        xcb_create_gc(target.connection, chain->gc, target.window, XCB_GC_GRAPHICS_EXPOSURES, &no_exposures);
    }
    xcb_flush(target.connection);
    // A partial chain is undone by hand, because Swapchain has no destructor that would free its
    // Vulkan and X objects.
    if (!made) {
        destroy(*chain);
        return nullptr;
    }
    return chain;
}

// The driver still makes the surface; only the window behind it is noted, since a VkSurfaceKHR
// doesn't reveal it later to make_swapchain.
VKAPI_ATTR VkResult VKAPI_CALL create_xcb_surface(VkInstance instance, const VkXcbSurfaceCreateInfoKHR* info,
                                                  const VkAllocationCallbacks* allocator, VkSurfaceKHR* surface) {
    // Looked up: Qt's headers, met first in a unity batch, turn the platform prototypes off.
    const auto create = reinterpret_cast<PFN_vkCreateXcbSurfaceKHR>(vkGetInstanceProcAddr(instance, "vkCreateXcbSurfaceKHR"));
    if (!create) return VK_ERROR_EXTENSION_NOT_PRESENT;
    const VkResult result = create(instance, info, allocator, surface);
    if (result == VK_SUCCESS) {
        auto& s = state();
        std::scoped_lock lock(s.mutex);
        s.surfaces[*surface] = {info->connection, info->window};
    }
    return result;
}

// The record goes before the surface does: once destroyed, the handle's value may be given to a
// new surface on another thread, and a late erase would drop that one's record.
VKAPI_ATTR void VKAPI_CALL destroy_surface(VkInstance instance, VkSurfaceKHR surface,
                                           const VkAllocationCallbacks* allocator) {
    {
        auto& s = state();
        std::scoped_lock lock(s.mutex);
        s.surfaces.erase(surface);
    }
    vkDestroySurfaceKHR(instance, surface, allocator);
}

// make_swapchain and ours lock the state themselves and the mutex isn't recursive, so the lock is
// taken only for the final insert.
VKAPI_ATTR VkResult VKAPI_CALL create_swapchain(VkDevice device, const VkSwapchainCreateInfoKHR* info,
                                                const VkAllocationCallbacks* allocator, VkSwapchainKHR* swapchain) {
    auto chain = make_swapchain(device, *info);
    if (!chain) {
        // The driver never sees a handle of ours, not even as the swapchain being replaced.
        VkSwapchainCreateInfoKHR theirs = *info;
        // A null oldSwapchain is never a key of the map, so it passes through as it is.
        if (ours(theirs.oldSwapchain)) theirs.oldSwapchain = VK_NULL_HANDLE;
        return vkCreateSwapchainKHR(device, &theirs, allocator, swapchain);
    }
    // Our handles are our records' addresses: they never meet the driver's.
    *swapchain = reinterpret_cast<VkSwapchainKHR>(chain.get());
    auto& s = state();
    std::scoped_lock lock(s.mutex);
    s.swapchains[*swapchain] = std::move(chain);
    return VK_SUCCESS;
}

// The record leaves the map under the lock but is torn down outside it: release may block on the X
// server, and other windows' calls shouldn't wait for that.
VKAPI_ATTR void VKAPI_CALL destroy_swapchain(VkDevice device, VkSwapchainKHR swapchain,
                                             const VkAllocationCallbacks* allocator) {
    std::unique_ptr<Swapchain> chain;
    {
        auto& s = state();
        std::scoped_lock lock(s.mutex);
        auto it = s.swapchains.find(swapchain);
        if (it != s.swapchains.end()) {
            chain = std::move(it->second);
            s.swapchains.erase(it);
        }
    }
    if (!chain) return vkDestroySwapchainKHR(device, swapchain, allocator);
    destroy(*chain);
}

// Follows Vulkan's two-call pattern: without an array it reports the count, with one it fills at
// most *count entries. For 3 images and room for 2, it writes 2 and returns VK_INCOMPLETE.
VKAPI_ATTR VkResult VKAPI_CALL get_swapchain_images(VkDevice device, VkSwapchainKHR swapchain, std::uint32_t* count,
                                                    VkImage* images) {
    Swapchain* chain = ours(swapchain);
    if (!chain) return vkGetSwapchainImagesKHR(device, swapchain, count, images);
    const auto n = static_cast<std::uint32_t>(chain->images.size());
    if (!images) {
        *count = n;
        return VK_SUCCESS;
    }
    const std::uint32_t given = std::min(*count, n);
    for (std::uint32_t i = 0; i < given; ++i) images[i] = chain->images[i].image;
    *count = given;
    return given < n ? VK_INCOMPLETE : VK_SUCCESS;
}

VKAPI_ATTR VkResult VKAPI_CALL acquire_next_image(VkDevice device, VkSwapchainKHR swapchain, std::uint64_t timeout,
                                                  VkSemaphore semaphore, VkFence fence, std::uint32_t* index) {
    Swapchain* chain = ours(swapchain);
    if (!chain) return vkAcquireNextImageKHR(device, swapchain, timeout, semaphore, fence, index);
    // The images go round; the next one is free once the server has read it.
    Image& image = chain->images[chain->next];
    // The X server handles a connection's requests in order, so the reply to the request sent
    // after the put proves the put has been carried out. Drawing into the image earlier could tear
    // the frame on screen.
    if (image.shown) std::free(xcb_get_input_focus_reply(chain->target.connection, *image.shown, nullptr));
    image.shown.reset();
    *index = chain->next;
    // With 3 images the indices run 0, 1, 2, 0.
    chain->next = (chain->next + 1) % static_cast<std::uint32_t>(chain->images.size());
    if (!semaphore && !fence) return VK_SUCCESS;
    // The image is ready now: a submission of nothing signals what the caller waits on. It
    // waits for nobody: the frame isn't under way yet, and the window would wait with it.
    return signal_in_line(queue_of(device), semaphore, fence);
}

// Waits for what the frame waits on, outside the queue, and puts the image into the window.
VkResult present_one(VkQueue queue, const VkPresentInfoKHR& info, Swapchain& chain, std::uint32_t index) {
    // Checked before anything is submitted, so a bad index leaves the wait semaphores unconsumed.
    if (index >= chain.images.size()) return VK_ERROR_OUT_OF_DATE_KHR;
    // Vulkan wants one stage mask per wait semaphore, so the array is as long as the semaphore
    // list.
    std::vector<VkPipelineStageFlags> stages(info.waitSemaphoreCount, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT);
    VkSubmitInfo wait{VK_STRUCTURE_TYPE_SUBMIT_INFO};
    wait.waitSemaphoreCount = info.waitSemaphoreCount;
    wait.pWaitSemaphores = info.pWaitSemaphores;
    wait.pWaitDstStageMask = stages.data();
    // Carries no command buffers: it consumes the frame's semaphores and signals the fence once
    // they have been signalled. If the submission fails the fence was never queued, so waiting on
    // it would hang.
    if (const VkResult sent = submit_through_gate(queue, 1, &wait, chain.drawn); sent != VK_SUCCESS) return sent;
    // Blocks this thread until the pixels are complete, since the X server knows nothing of
    // Vulkan's semaphores. The fence is then reset for the next present.
    const VkResult drawn = vkWaitForFences(chain.device, 1, &chain.drawn, VK_TRUE, UINT64_MAX);
    vkResetFences(chain.device, 1, &chain.drawn);
    if (drawn != VK_SUCCESS) return drawn;
    Image& image = chain.images[index];
    xcb_connection_t* c = chain.target.connection;
    // The total width is the pitch, the source width the visible part: a 1000-pixel image with a
    // 4096-byte pitch is sent as rows of 1024 pixels, of which 1000 are shown.
    xcb_shm_put_image(c, chain.target.window, chain.gc, static_cast<std::uint16_t>(chain.row_pixels),
                      static_cast<std::uint16_t>(chain.extent.height), 0, 0, static_cast<std::uint16_t>(chain.extent.width),
                      static_cast<std::uint16_t>(chain.extent.height), 0, 0, chain.depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0,
                      image.segment, 0);
    // Used only for its reply, which comes after the put has been handled; the focus itself is
    // ignored. The reply isn't awaited here, so the present returns without waiting for the
    // server.
    image.shown = xcb_get_input_focus(c);
    xcb_flush(c);
    state().frames.fetch_add(1, std::memory_order_relaxed);
    // Puts are unchecked, so a broken connection shows up only here; it is reported as a lost
    // surface.
    return xcb_connection_has_error(c) ? VK_ERROR_SURFACE_LOST_KHR : VK_SUCCESS;
}

}  // namespace

// Null, for a null name as for one not in the table, tells the caller to keep the function it has.
// Presenting isn't in the table; it has its own entry point, present.
PFN_vkVoidFunction function(const char* name) {
    struct Entry {
        const char* name;
        PFN_vkVoidFunction function;
    };
    static const Entry entries[] = {
        {"vkCreateXcbSurfaceKHR", reinterpret_cast<PFN_vkVoidFunction>(&create_xcb_surface)},
        {"vkDestroySurfaceKHR", reinterpret_cast<PFN_vkVoidFunction>(&destroy_surface)},
        {"vkCreateSwapchainKHR", reinterpret_cast<PFN_vkVoidFunction>(&create_swapchain)},
        {"vkDestroySwapchainKHR", reinterpret_cast<PFN_vkVoidFunction>(&destroy_swapchain)},
        {"vkGetSwapchainImagesKHR", reinterpret_cast<PFN_vkVoidFunction>(&get_swapchain_images)},
        {"vkAcquireNextImageKHR", reinterpret_cast<PFN_vkVoidFunction>(&acquire_next_image)},
    };
    if (!name) return nullptr;
    for (const auto& e : entries)
        if (std::strcmp(e.name, name) == 0) return e.function;
    return nullptr;
}

// Splits a call that may mix both kinds of swapchain. Ours are presented at once, the others
// collected for a single driver call. Given ours, theirs, ours, the driver gets one swapchain with
// their_places = {1}, and its results[0] goes back to pResults[1].
VkResult present(VkQueue queue, const VkPresentInfoKHR* info) {
    std::vector<VkSwapchainKHR> theirs;
    std::vector<std::uint32_t> their_indices;
    std::vector<std::size_t> their_places;
    VkResult result = VK_SUCCESS;
    for (std::uint32_t i = 0; i < info->swapchainCount; ++i) {
        if (Swapchain* chain = ours(info->pSwapchains[i])) {
            const VkResult one = present_one(queue, *info, *chain, info->pImageIndices[i]);
            if (info->pResults) info->pResults[i] = one;
            // The first failure is kept as the overall result, and the remaining swapchains are
            // still presented.
            if (one != VK_SUCCESS && result == VK_SUCCESS) result = one;
        } else {
            theirs.push_back(info->pSwapchains[i]);
            their_indices.push_back(info->pImageIndices[i]);
            their_places.push_back(i);
        }
    }
    // An empty list must not reach the driver, as a present needs at least one swapchain.
    if (theirs.empty()) return result;
    VkPresentInfoKHR rest = *info;
    rest.swapchainCount = static_cast<std::uint32_t>(theirs.size());
    rest.pSwapchains = theirs.data();
    rest.pImageIndices = their_indices.data();
    // The driver writes to a local array, because its places don't line up with the caller's when
    // the call is mixed.
    std::vector<VkResult> results(theirs.size(), VK_SUCCESS);
    rest.pResults = results.data();
    // Frames of ours already waited for the semaphores.
    if (theirs.size() < info->swapchainCount) rest.waitSemaphoreCount = 0;
    const VkResult driver = present_through_gate(queue, &rest);
    if (info->pResults)
        for (std::size_t k = 0; k < their_places.size(); ++k) info->pResults[their_places[k]] = results[k];
    // A failure among our swapchains takes precedence over the driver's result.
    return result != VK_SUCCESS ? result : driver;
}

// Relaxed order is enough for a plain count; it says nothing about whether other data of the frame
// is visible.
unsigned long long frames_presented() { return state().frames.load(std::memory_order_relaxed); }

}  // namespace vantrel::startup::shm_present
