#pragma once

#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"
#include "platform/objc/Selector.h"
#include "platform/objc/WeakRef.h"
#include "platform/preferences/PSCellType.h"

class NSArray;

// One row of a settings page: the keys its page description gave it (its
// "properties", readable and writable), the controller that owns it (its
// target, held weakly as on the phone), its kind of cell, and the getter and
// setter the row's cell calls on the target.
//
// A setting row reads its value with `performGetter`, which sends the
// getter (`readPreferenceValue:` unless told otherwise) to the target with
// the row, and hands a new value to `performSetterWithValue:`, which sends
// the setter (`setPreferenceValue:specifier:`) with the value and the row. A
// target that does not answer them reads nothing and takes nothing.
class PSSpecifier : public NSObject {
    LUMIN_OBJECT(PSSpecifier, NSObject)
public:
    PSSpecifier();

    // A row of the kind, named, owned by `target`, with the default getter
    // and setter.
    static Ref<PSSpecifier> make(Borrowed<NSString> name, Borrowed<NSObject> target,
                                 PSCellType cellType);
    static Ref<PSSpecifier> emptyGroupSpecifier();
    static Ref<PSSpecifier> groupSpecifierWithName(Borrowed<NSString> name);

    Ref<NSMutableDictionary> properties() const;
    void setProperties(Borrowed<NSDictionary> properties);
    Ref<NSObject> propertyForKey(Borrowed<NSString> key) const;
    void setPropertyForKey(Borrowed<NSObject> value, Borrowed<NSString> key);
    void removePropertyForKey(Borrowed<NSString> key);

    Ref<NSObject> target() const;
    void setTarget(Borrowed<NSObject> target);
    // The row's "id" property, or its name when it has none.
    Ref<NSString> identifier() const;
    void setIdentifier(Borrowed<NSString> identifier);
    // The row's label.
    Ref<NSString> name() const;
    void setName(Borrowed<NSString> name);
    PSCellType cellType() const;
    void setCellType(PSCellType type);

    Ref<NSObject> performGetter() const;
    void performSetterWithValue(Borrowed<NSObject> value);

    // ---- C++ only ----------------------------------------------------------------
    // A property as text, or none when it is missing or not text.
    Ref<NSString> textProperty(std::string_view key) const;
    std::optional<std::string> stringProperty(std::string_view key) const;
    SEL getter() const { return getter_; }
    SEL setter() const { return setter_; }
    void setGetterAndSetter(SEL getter, SEL setter);

protected:
    ~PSSpecifier() override;

private:
    Ref<NSMutableDictionary> properties_;
    WeakRef<NSObject> target_;
    Ref<NSString> name_;
    PSCellType cellType_ = PSDefaultCell;
    SEL getter_;
    SEL setter_;

    static Ref<PSSpecifier> emptyGroupImpl();
    static Ref<PSSpecifier> groupNamedImpl(NSString* name);
    Ref<NSMutableDictionary> propertiesImpl() const { return properties_; }
    void setPropertiesImpl(NSDictionary* properties);
    Ref<NSObject> propertyForKeyImpl(NSString* key) const;
    void setPropertyForKeyImpl(NSObject* value, NSString* key);
    void removePropertyForKeyImpl(NSString* key);
    Ref<NSObject> targetImpl() const { return target_.lock(); }
    void setTargetImpl(NSObject* target) { target_ = target; }
    Ref<NSString> identifierImpl() const;
    void setIdentifierImpl(NSString* identifier);
    Ref<NSString> nameImpl() const { return name_; }
    void setNameImpl(NSString* name);
    PSCellType cellTypeImpl() const { return cellType_; }
    void setCellTypeImpl(PSCellType type) { cellType_ = type; }
    Ref<NSObject> performGetterImpl() const;
    void performSetterImpl(NSObject* value);

public:
    using EmptyGroupSpecifier =
        objc::ClassMessage<"emptyGroupSpecifier", &PSSpecifier::emptyGroupImpl>;
    using GroupSpecifierWithName =
        objc::ClassMessage<"groupSpecifierWithName:", &PSSpecifier::groupNamedImpl>;
    using Properties = objc::Message<"properties", &PSSpecifier::propertiesImpl>;
    using SetProperties = objc::Message<"setProperties:", &PSSpecifier::setPropertiesImpl>;
    using PropertyForKey = objc::Message<"propertyForKey:", &PSSpecifier::propertyForKeyImpl>;
    using SetPropertyForKey =
        objc::Message<"setProperty:forKey:", &PSSpecifier::setPropertyForKeyImpl>;
    using RemovePropertyForKey =
        objc::Message<"removePropertyForKey:", &PSSpecifier::removePropertyForKeyImpl>;
    using Target = objc::Message<"target", &PSSpecifier::targetImpl>;
    using SetTarget = objc::Message<"setTarget:", &PSSpecifier::setTargetImpl>;
    using Identifier = objc::Message<"identifier", &PSSpecifier::identifierImpl>;
    using SetIdentifier = objc::Message<"setIdentifier:", &PSSpecifier::setIdentifierImpl>;
    using Name = objc::Message<"name", &PSSpecifier::nameImpl>;
    using SetName = objc::Message<"setName:", &PSSpecifier::setNameImpl>;
    using CellType = objc::Message<"cellType", &PSSpecifier::cellTypeImpl>;
    using SetCellType = objc::Message<"setCellType:", &PSSpecifier::setCellTypeImpl>;
    using PerformGetter = objc::Message<"performGetter", &PSSpecifier::performGetterImpl>;
    using PerformSetterWithValue =
        objc::Message<"performSetterWithValue:", &PSSpecifier::performSetterImpl>;
};
