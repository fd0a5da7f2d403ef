/*
 * Creates the Vulkan instance, collects its validation messages and describes the physical devices
 * it offers. Instance::create decides on layers and extensions, then fills one InstanceState that
 * the later calls work on. The debug callback writes into that state from inside Vulkan calls, so
 * the message list is read, copied and cleared under its mutex. Adapters are filtered by API
 * version, ranked by device type on request, and answer questions about names and limits by asking
 * the driver again.
 */
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "base/log.hpp"
#include "engine/gpu/gpu.hpp"
#include "engine/gpu/state.hpp"
#include "engine/gpu/vk_util.hpp"

namespace irisel::gpu {
namespace {

constexpr const char* kValidationLayer = "VK_LAYER_KHRONOS_validation";

// True just for the exact text "1"; an unset variable, an empty one, "0" or "true" all give false.
// The null test has to come first, because building a string_view from a null pointer is
// undefined.
bool env_flag(const char* name) {
    const char* value = std::getenv(name);
    return value && std::string_view(value) == "1";
}

// Vulkan calls this on whichever thread made the offending call, possibly on several at once, so
// the list in the state is guarded by messages_mutex.
VKAPI_ATTR VkBool32 VKAPI_CALL on_debug_message(VkDebugUtilsMessageSeverityFlagBitsEXT severity,
                                                VkDebugUtilsMessageTypeFlagsEXT,
                                                const VkDebugUtilsMessengerCallbackDataEXT* data, void* user) {
    auto* state = static_cast<detail::InstanceState*>(user);
    std::string text = data && data->pMessage ? data->pMessage : "(no message)";
    // The severity bits grow with gravity, so this comparison keeps warnings and errors and drops
    // info and verbose messages.
    if (severity >= VK_DEBUG_UTILS_MESSAGE_SEVERITY_WARNING_BIT_EXT) {
        // Logged before the lock is taken and before the text is moved into the list; after the
        // move it would no longer hold the message.
        base::log::error("irisel::gpu", "Vulkan validation: {}", text);
        std::scoped_lock lock(state->messages_mutex);
        state->validation_messages.push_back(std::move(text));
    }
    // VK_FALSE lets the Vulkan call that triggered the message carry on; VK_TRUE would ask for it
    // to be aborted.
    return VK_FALSE;
}

// Asks for the number of layers first and for their properties second. With no layers installed
// the list is empty and the answer is false.
bool has_layer(const char* name) {
    std::uint32_t count = 0;
    vkEnumerateInstanceLayerProperties(&count, nullptr);
    std::vector<VkLayerProperties> layers(count);
    vkEnumerateInstanceLayerProperties(&count, layers.data());
    return std::any_of(layers.begin(), layers.end(),
                       [&](const VkLayerProperties& l) { return std::strcmp(l.layerName, name) == 0; });
}

// The instance extensions of the implementation (or of a layer). The loader opens every installed
// driver for each enumeration and closes it again, which on a machine with several drivers costs
// about 0.1 CPU-s a call: ask once with room to spare, and again only when that was too little.
std::vector<VkExtensionProperties> instance_extensions(const char* layer) {
    std::vector<VkExtensionProperties> extensions(128);
    for (;;) {
        // The count is both input (room in the array) and output (entries written), so it is set
        // anew on each pass.
        auto count = static_cast<std::uint32_t>(extensions.size());
        const VkResult result = vkEnumerateInstanceExtensionProperties(layer, &count, extensions.data());
        // VK_INCOMPLETE means the array was too small. Doubling takes the room from 128 to 256,
        // then 512, until everything fits.
        if (result == VK_INCOMPLETE) {
            extensions.resize(extensions.size() * 2);
            continue;
        }
        // Cuts the spare room down to the entries written. Any other failure gives an empty list,
        // so callers see "extension not available" instead of an error.
        extensions.resize(result == VK_SUCCESS ? count : 0);
        return extensions;
    }
}

bool has_extension(const std::vector<VkExtensionProperties>& extensions, const char* name) {
    return std::any_of(extensions.begin(), extensions.end(),
                       [&](const VkExtensionProperties& e) { return std::strcmp(e.extensionName, name) == 0; });
}

// Lower ranks are preferred. CPU devices have no case of their own and share rank 4 with unknown
// types, behind everything else.
int performance_rank(VkPhysicalDeviceType type) {
    switch (type) {
        case VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU: return 0;
        case VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU: return 1;
        case VK_PHYSICAL_DEVICE_TYPE_VIRTUAL_GPU: return 2;
        case VK_PHYSICAL_DEVICE_TYPE_OTHER: return 3;
        default: return 4;
    }
}

}  // namespace

namespace detail {
// The messenger is a child of the instance and has to be destroyed before it. The callback also
// writes into this object, whose members are still alive while this body runs.
InstanceState::~InstanceState() {
    if (messenger) {
        // An extension function, so its address is looked up through the instance, which must
        // still exist here.
        auto destroy = reinterpret_cast<PFN_vkDestroyDebugUtilsMessengerEXT>(
            vkGetInstanceProcAddr(instance, "vkDestroyDebugUtilsMessengerEXT"));
        if (destroy) destroy(instance, messenger, nullptr);
    }
    if (instance) vkDestroyInstance(instance, nullptr);
}

// Locks the names mutex while validation is on and otherwise returns a lock that owns nothing.
// Callers can hold the result in the same way in both cases, without paying for the mutex when
// validation is off.
std::unique_lock<std::mutex> InstanceState::hold_names() {
    return validation ? std::unique_lock(names_mutex) : std::unique_lock<std::mutex>();
}
}  // namespace detail

const char* device_type_name(DeviceType type) {
    switch (type) {
        case DeviceType::other: return "Other";
        case DeviceType::integrated_gpu: return "IntegratedGpu";
        case DeviceType::discrete_gpu: return "DiscreteGpu";
        case DeviceType::virtual_gpu: return "VirtualGpu";
        case DeviceType::cpu: return "Cpu";
    }
    // Reached when the value matches none of the cases, such as an integer cast to the enum.
    return "Other";
}

// Validation is turned on by the descriptor or by the environment variable; the variable cannot
// turn off what the descriptor asks for. A missing layer is no error, just a warning and an
// instance without validation. The call fails when vkCreateInstance does.
base::Result<Instance> Instance::create(const InstanceDescriptor& descriptor) {
    auto state = std::make_shared<detail::InstanceState>();
    bool validation = descriptor.validation || env_flag("IRISEL_GPU_VALIDATION");
    if (validation && !has_layer(kValidationLayer)) {
        base::log::warn("irisel::gpu", "The Vulkan validation layer is not installed; running without it");
        validation = false;
    }
    std::vector<const char*> layers;
    std::vector<const char*> extensions;
    if (validation) layers.push_back(kValidationLayer);
    const auto available = instance_extensions(nullptr);
    // The validation layer can supply debug utils even where the implementation doesn't. The order
    // of the tests matters for cost: the second enumeration runs only if the first list lacks the
    // extension and validation is on.
    state->debug_utils = has_extension(available, VK_EXT_DEBUG_UTILS_EXTENSION_NAME) ||
                         (validation && has_extension(instance_extensions(kValidationLayer), VK_EXT_DEBUG_UTILS_EXTENSION_NAME));
    if (state->debug_utils) extensions.push_back(VK_EXT_DEBUG_UTILS_EXTENSION_NAME);
    // The UI toolkit draws with this instance: surfaces for the window systems of this session
    // (asking for one that isn't running makes some drivers complain on stderr).
    if (has_extension(available, "VK_KHR_surface")) {
        extensions.push_back("VK_KHR_surface");
        state->surfaces = true;
        std::vector<const char*> platforms;
        // This assigns the whole list while the Wayland line appends, so it has to come first.
        // With both variables set there are three candidates, and each is enabled only if the
        // implementation offers it.
        if (std::getenv("DISPLAY")) platforms = {"VK_KHR_xcb_surface", "VK_KHR_xlib_surface"};
        if (std::getenv("WAYLAND_DISPLAY")) platforms.push_back("VK_KHR_wayland_surface");
        for (const char* platform : platforms)
            if (has_extension(available, platform)) extensions.push_back(platform);
    }

    VkApplicationInfo app{VK_STRUCTURE_TYPE_APPLICATION_INFO};
    app.pApplicationName = "irisel";
    app.pEngineName = "irisel";
    // The highest Vulkan version this program uses; adapters() leaves out devices below it.
    app.apiVersion = VK_API_VERSION_1_3;

    VkValidationFeatureEnableEXT enables[] = {VK_VALIDATION_FEATURE_ENABLE_SYNCHRONIZATION_VALIDATION_EXT};
    VkValidationFeaturesEXT features{VK_STRUCTURE_TYPE_VALIDATION_FEATURES_EXT};
    features.enabledValidationFeatureCount = 1;
    features.pEnabledValidationFeatures = enables;

    // Used twice: chained to the instance info, it covers messages from vkCreateInstance and
    // vkDestroyInstance themselves; later it creates the messenger for the time in between.
    VkDebugUtilsMessengerCreateInfoEXT messenger{VK_STRUCTURE_TYPE_DEBUG_UTILS_MESSENGER_CREATE_INFO_EXT};
    messenger.messageSeverity =
        VK_DEBUG_UTILS_MESSAGE_SEVERITY_WARNING_BIT_EXT | VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT;
    messenger.messageType = VK_DEBUG_UTILS_MESSAGE_TYPE_GENERAL_BIT_EXT |
                            VK_DEBUG_UTILS_MESSAGE_TYPE_VALIDATION_BIT_EXT;
    messenger.pfnUserCallback = on_debug_message;
    // A raw pointer to the state. It stays good after the shared_ptr is moved into the Instance at
    // the end, since the move hands over ownership and leaves the object where it is.
    messenger.pUserData = state.get();

    VkInstanceCreateInfo info{VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO};
    info.pApplicationInfo = &app;
    info.enabledLayerCount = static_cast<std::uint32_t>(layers.size());
    info.ppEnabledLayerNames = layers.data();
    info.enabledExtensionCount = static_cast<std::uint32_t>(extensions.size());
    info.ppEnabledExtensionNames = extensions.data();
    if (validation) {
        // The chain is info, then features, then messenger. The messenger part may be chained only
        // when debug utils is among the enabled extensions. These are local structs, which Vulkan
        // reads during the create call.
        features.pNext = state->debug_utils ? &messenger : nullptr;
        info.pNext = &features;
    }
    VkResult result = vkCreateInstance(&info, nullptr, &state->instance);
    if (result != VK_SUCCESS) return base::fail(fmt::format("vkCreateInstance failed: {}", vk_result_name(result)));
    // Set once the instance exists, and from the value left after the layer check, so
    // validation_enabled() tells what is running and not what was asked for.
    state->validation = validation;

    // These lookups are valid only with the extension enabled. Names and labels are fetched even
    // without validation, while the messenger is created only with it.
    if (state->debug_utils) {
        auto create = reinterpret_cast<PFN_vkCreateDebugUtilsMessengerEXT>(
            vkGetInstanceProcAddr(state->instance, "vkCreateDebugUtilsMessengerEXT"));
        if (validation && create) create(state->instance, &messenger, nullptr, &state->messenger);
        state->set_object_name = reinterpret_cast<PFN_vkSetDebugUtilsObjectNameEXT>(
            vkGetInstanceProcAddr(state->instance, "vkSetDebugUtilsObjectNameEXT"));
        state->begin_label = reinterpret_cast<PFN_vkCmdBeginDebugUtilsLabelEXT>(
            vkGetInstanceProcAddr(state->instance, "vkCmdBeginDebugUtilsLabelEXT"));
        state->end_label = reinterpret_cast<PFN_vkCmdEndDebugUtilsLabelEXT>(
            vkGetInstanceProcAddr(state->instance, "vkCmdEndDebugUtilsLabelEXT"));
    }
    return Instance(std::move(state));
}

// Returns the devices in the order the driver lists them; the result is empty when none reaches
// Vulkan 1.3.
std::vector<Adapter> Instance::adapters() const {
    std::uint32_t count = 0;
    vkEnumeratePhysicalDevices(state_->instance, &count, nullptr);
    std::vector<VkPhysicalDevice> devices(count);
    vkEnumeratePhysicalDevices(state_->instance, &count, devices.data());
    std::vector<Adapter> result;
    for (auto device : devices) {
        // apiVersion packs major above minor above patch, so a plain comparison orders versions:
        // 1.2.200 is skipped, 1.3.0 and 1.3.250 pass.
        VkPhysicalDeviceProperties properties;
        vkGetPhysicalDeviceProperties(device, &properties);
        // The layer is written against Vulkan 1.3.
        if (properties.apiVersion < VK_API_VERSION_1_3) continue;
        result.emplace_back(state_, device);
    }
    return result;
}

// Picks the adapter with the lowest performance_rank. The empty check guards front(), which needs
// at least one element.
base::Result<Adapter> Instance::request_adapter() const {
    auto all = adapters();
    if (all.empty()) return base::fail("no Vulkan 1.3 adapter is available");
    // A stable sort keeps the driver's order among equals: from an integrated GPU, discrete A and
    // discrete B, the result is discrete A.
    std::stable_sort(all.begin(), all.end(), [](const Adapter& a, const Adapter& b) {
        VkPhysicalDeviceProperties pa, pb;
        vkGetPhysicalDeviceProperties(a.raw(), &pa);
        vkGetPhysicalDeviceProperties(b.raw(), &pb);
        return performance_rank(pa.deviceType) < performance_rank(pb.deviceType);
    });
    return all.front();
}

bool Instance::validation_enabled() const { return state_->validation; }

// Returns a copy made under the lock, so the caller can walk it while the callback adds further
// messages. Reading does not empty the list.
std::vector<std::string> Instance::validation_messages() const {
    std::scoped_lock lock(state_->messages_mutex);
    return state_->validation_messages;
}

// Const because the handle itself doesn't change; the list lives in the shared state, so it is
// emptied for whoever else uses that state.
void Instance::clear_validation_messages() const {
    std::scoped_lock lock(state_->messages_mutex);
    state_->validation_messages.clear();
}

VkInstance Instance::raw() const { return state_->instance; }

AdapterInfo Adapter::info() const {
    VkPhysicalDeviceDriverProperties driver{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_DRIVER_PROPERTIES};
    // The driver struct hangs on the pNext chain, so the one call below fills both. Each struct
    // needs its own type tag for the driver to recognise it.
    VkPhysicalDeviceProperties2 properties{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PROPERTIES_2, &driver};
    vkGetPhysicalDeviceProperties2(physical_, &properties);
    AdapterInfo info;
    info.name = properties.properties.deviceName;
    info.driver = driver.driverName;
    info.driver_info = driver.driverInfo;
    info.vendor = properties.properties.vendorID;
    info.device = properties.properties.deviceID;
    switch (properties.properties.deviceType) {
        case VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU: info.device_type = DeviceType::integrated_gpu; break;
        case VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU: info.device_type = DeviceType::discrete_gpu; break;
        case VK_PHYSICAL_DEVICE_TYPE_VIRTUAL_GPU: info.device_type = DeviceType::virtual_gpu; break;
        case VK_PHYSICAL_DEVICE_TYPE_CPU: info.device_type = DeviceType::cpu; break;
        // Catches VK_PHYSICAL_DEVICE_TYPE_OTHER and any type not listed above.
        default: info.device_type = DeviceType::other; break;
    }
    return info;
}

// Takes the raw handle, so limits can be read without an Adapter. One query fills three structs
// chained as properties, m4, m3.
Limits limits_of(VkPhysicalDevice physical) {
    VkPhysicalDeviceMaintenance3Properties m3{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_MAINTENANCE_3_PROPERTIES};
    VkPhysicalDeviceMaintenance4Properties m4{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_MAINTENANCE_4_PROPERTIES, &m3};
    VkPhysicalDeviceProperties2 properties{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PROPERTIES_2, &m4};
    vkGetPhysicalDeviceProperties2(physical, &properties);
    const auto& l = properties.properties.limits;
    Limits limits;
    limits.max_texture_dimension_1d = l.maxImageDimension1D;
    limits.max_texture_dimension_2d = l.maxImageDimension2D;
    limits.max_texture_dimension_3d = l.maxImageDimension3D;
    limits.max_texture_array_layers = l.maxImageArrayLayers;
    // Two separate ceilings: the size of a buffer object comes from maintenance4, the size of a
    // single memory allocation from maintenance3. A buffer has to respect both.
    limits.max_buffer_size = m4.maxBufferSize;
    limits.max_allocation_size = m3.maxMemoryAllocationSize;
    limits.max_uniform_buffer_binding_size = l.maxUniformBufferRange;
    limits.max_storage_buffer_binding_size = l.maxStorageBufferRange;
    // Dynamic offsets step in 256-byte slots whatever the hardware allows.
    limits.min_uniform_buffer_offset_alignment =
        std::max<std::uint32_t>(256, static_cast<std::uint32_t>(l.minUniformBufferOffsetAlignment));
    // Same floor as for uniform buffers: a device that needs 64 reports 256.
    limits.min_storage_buffer_offset_alignment =
        std::max<std::uint32_t>(256, static_cast<std::uint32_t>(l.minStorageBufferOffsetAlignment));
    limits.max_dynamic_uniform_buffers_per_pipeline_layout = l.maxDescriptorSetUniformBuffersDynamic;
    // One number stands for all three axes, so it must be the smallest: 65535, 65535 and 1024 give
    // 1024.
    limits.max_compute_workgroups_per_dimension =
        std::min({l.maxComputeWorkGroupCount[0], l.maxComputeWorkGroupCount[1], l.maxComputeWorkGroupCount[2]});
    limits.max_compute_invocations_per_workgroup = l.maxComputeWorkGroupInvocations;
    return limits;
}

Limits Adapter::limits() const { return limits_of(physical_); }

}  // namespace irisel::gpu
