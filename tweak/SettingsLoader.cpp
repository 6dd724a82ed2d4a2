#include "tweak/SettingsLoader.h"

#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/MessageSend.h"
#include "tweak/SettingsFile.h"

namespace lumin::tweak {
namespace {

using objc::sel;
using objc::send;

// A stored value counts only if it has the platform's numeric readings
// (numbers and strings do; arrays, dictionaries, data and dates do not).
std::optional<NumericReading> numericReading(const Ref<NSObject>& value) {
    if (!value || !value->respondsToSelector(sel<"intValue">()) ||
        !value->respondsToSelector(sel<"floatValue">()) ||
        !value->respondsToSelector(sel<"boolValue">())) {
        return std::nullopt;
    }
    return NumericReading{
        .intValue = send<int()>(value.get(), sel<"intValue">()),
        .floatValue = send<float()>(value.get(), sel<"floatValue">()),
        .boolValue = send<bool()>(value.get(), sel<"boolValue">()),
    };
}

} // namespace

void loadModuleSettings(ModuleSettings& record, ModuleSwitch moduleSwitch) {
    // No file, an unreadable one, or a root that is not a dictionary: none,
    // and every key counts as absent.
    Ref<NSObject> file =
        objc::alloc<NSMutableDictionary>()->initWithContentsOfFile(NSString::from(settingsPath));
    Ref<NSDictionary> settings = objc::cast<NSDictionary>(file);

    record = moduleSettingsFrom(
        StoredSettings{
            .appearanceStyle = numericReading(settings->objectForKey(appearanceStyleKey)),
            .colorAlpha = numericReading(settings->objectForKey(colorAlphaKey)),
            .moduleSwitch = numericReading(settings->objectForKey(moduleSwitch.key)),
        },
        moduleSwitch);

    NSNotificationCenter::defaultCenter()->postNotificationName(
        NSString::from(reloadNotificationName), nullptr);
}

void registerAndRunLoader(CFNotificationCallback loader) {
    CFNotificationCenterAddObserver(CFNotificationCenterGetDarwinNotifyCenter(), nullptr, loader,
                                    CFSTR(reloadNotificationName), nullptr,
                                    CFNotificationSuspensionBehaviorCoalesce);
    loader(nullptr, nullptr, nullptr, nullptr, nullptr);
}

} // namespace lumin::tweak
