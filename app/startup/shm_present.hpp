#pragma once
// The window's frames reach an X server through MIT-SHM on a software (CPU) device. Without
// DRI3 (Xvfb, X servers of remote sessions) the driver sends each frame's pixels down the
// socket; here the swapchain's images live in shared memory segments that the server reads
// itself, so a present costs a request instead of a copy, and the queue is held only for the
// submission that waits for the frame, not while the frame is finished and shown. Where the
// driver has a path of its own (a GPU, or DRI3 and Present on the server) or the server can't
// share memory with us, the driver's swapchain is used as it is.
//
// Qt's Vulkan functions are routed here by qt_queue_routing: the swapchain calls of Qt's render
// thread and the surface calls that tell which X window a surface shows.
#include <vulkan/vulkan.h>  // before any Qt header: Qt defines VK_NO_PROTOTYPES

namespace vantrel::startup::shm_present {

// The function of that name when the present path replaces it, else null.
PFN_vkVoidFunction function(const char* name);

// Presents the swapchains of the call that are ours; the driver's present for any other. The
// queue's gate is taken by the calls into the queue themselves.
VkResult present(VkQueue queue, const VkPresentInfoKHR* info);

// How many frames went through shared memory (tests, the bench).
unsigned long long frames_presented();

}  // namespace vantrel::startup::shm_present
