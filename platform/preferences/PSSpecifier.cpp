/*
 * Implements the settings row. Each public C++ method sends its Objective-C message, so a subclass
 * that overrides a selector also answers the C++ call, and the message lands in the matching Impl
 * method. Properties live in one mutable dictionary that the row owns, while the name, cell type
 * and selectors are separate fields. The "id" property, when it is text, takes the place of the
 * name as the identifier. The getter and setter reach the target only through a lock of its weak
 * reference.
 */
#include "platform/preferences/PSSpecifier.h"

#include "platform/objc/MessageSend.h"

// All seventeen message aliases that the header declares are registered here, including both class
// messages.
LUMIN_IMPLEMENT_CLASS(PSSpecifier, EmptyGroupSpecifier, GroupSpecifierWithName, Properties,
                      SetProperties, PropertyForKey, SetPropertyForKey, RemovePropertyForKey,
                      Target, SetTarget, Identifier, SetIdentifier, Name, SetName, CellType,
                      SetCellType, PerformGetter, PerformSetterWithValue)

PSSpecifier::PSSpecifier()
    : properties_(NSMutableDictionary::dictionary()), getter_(objc::sel<"readPreferenceValue:">()),
      setter_(objc::sel<"setPreferenceValue:specifier:">()) {}
PSSpecifier::~PSSpecifier() = default;

// The row is built through its setter messages rather than by writing fields, so a subclass
// override of setName:, setTarget: or setCellType: runs here too. The getter and setter stay at
// the constructor's defaults.
Ref<PSSpecifier> PSSpecifier::make(Borrowed<NSString> name, Borrowed<NSObject> target,
                                   PSCellType cellType) {
    Ref<PSSpecifier> specifier = objc::make<PSSpecifier>();
    specifier->setName(name);
    specifier->setTarget(target);
    specifier->setCellType(cellType);
    return specifier;
}
Ref<PSSpecifier> PSSpecifier::emptyGroupSpecifier() {
    // The class message goes to PSSpecifier itself, so the result is a plain PSSpecifier from
    // emptyGroupImpl, even when it is called on behalf of a subclass.
    return EmptyGroupSpecifier::send(staticClass());
}
Ref<PSSpecifier> PSSpecifier::groupSpecifierWithName(Borrowed<NSString> name) {
    return GroupSpecifierWithName::send(staticClass(), name.get());
}

// ---- faces -------------------------------------------------------------------------

Ref<NSMutableDictionary> PSSpecifier::properties() const {
    // Answers the row's own dictionary rather than a copy, so a key set through the result changes
    // the row.
    return Properties::send(this);
}
void PSSpecifier::setProperties(Borrowed<NSDictionary> properties) {
    // The entries are copied into a fresh dictionary, so later changes to the argument do not
    // reach the row.
    SetProperties::send(this, properties.get());
}
Ref<NSObject> PSSpecifier::propertyForKey(Borrowed<NSString> key) const {
    return PropertyForKey::send(this, key.get());
}
void PSSpecifier::setPropertyForKey(Borrowed<NSObject> value, Borrowed<NSString> key) {
    SetPropertyForKey::send(this, value.get(), key.get());
}
void PSSpecifier::removePropertyForKey(Borrowed<NSString> key) {
    RemovePropertyForKey::send(this, key.get());
}
Ref<NSObject> PSSpecifier::target() const {
    return Target::send(this);
}
void PSSpecifier::setTarget(Borrowed<NSObject> target) {
    SetTarget::send(this, target.get());
}
Ref<NSString> PSSpecifier::identifier() const {
    return Identifier::send(this);
}
void PSSpecifier::setIdentifier(Borrowed<NSString> identifier) {
    SetIdentifier::send(this, identifier.get());
}
Ref<NSString> PSSpecifier::name() const {
    return Name::send(this);
}
void PSSpecifier::setName(Borrowed<NSString> name) {
    SetName::send(this, name.get());
}
PSCellType PSSpecifier::cellType() const {
    return CellType::send(this);
}
void PSSpecifier::setCellType(PSCellType type) {
    SetCellType::send(this, type);
}
Ref<NSObject> PSSpecifier::performGetter() const {
    return PerformGetter::send(this);
}
void PSSpecifier::performSetterWithValue(Borrowed<NSObject> value) {
    PerformSetterWithValue::send(this, value.get());
}

Ref<NSString> PSSpecifier::textProperty(std::string_view key) const {
    // The lookup goes through the properties message, so an override of properties is honoured. A
    // value of any other kind gives null.
    return objc::cast<NSString>(properties()->objectForKey(key));
}

std::optional<std::string> PSSpecifier::stringProperty(std::string_view key) const {
    // Gives a UTF-8 copy of the text. A missing key and a non-text value both give nullopt.
    Ref<NSString> value = textProperty(key);
    return value ? std::optional<std::string>(value->utf8()) : std::nullopt;
}

// Only the selectors change. The target stays as it was, and the change takes effect on the next
// performGetter or performSetterWithValue.
void PSSpecifier::setGetterAndSetter(SEL getter, SEL setter) {
    getter_ = getter;
    setter_ = setter;
}

// ---- implementations -----------------------------------------------------------------

Ref<PSSpecifier> PSSpecifier::emptyGroupImpl() {
    return make(nullptr, nullptr, PSGroupCell);
}
Ref<PSSpecifier> PSSpecifier::groupNamedImpl(NSString* name) {
    return make(name, nullptr, PSGroupCell);
}

void PSSpecifier::setPropertiesImpl(NSDictionary* properties) {
    // A new dictionary replaces the old one instead of clearing it. A dictionary that properties()
    // handed out earlier therefore keeps its old entries and no longer belongs to the row.
    properties_ = NSMutableDictionary::dictionary();
    properties_->addEntriesFromDictionary(properties);
}

Ref<NSObject> PSSpecifier::propertyForKeyImpl(NSString* key) const {
    // A null key answers null without touching the dictionary.
    return key ? properties_->objectForKey(key) : nullptr;
}
void PSSpecifier::setPropertyForKeyImpl(NSObject* value, NSString* key) {
    // A null key is ignored altogether.
    if (!key) {
        return;
    }
    // A null value removes the key, so setProperty:nil forKey:k acts like removePropertyForKey:k.
    if (value) {
        properties_->setObjectForKey(value, key);
    } else {
        properties_->removeObjectForKey(key);
    }
}
void PSSpecifier::removePropertyForKeyImpl(NSString* key) {
    if (key) {
        properties_->removeObjectForKey(key);
    }
}

Ref<NSString> PSSpecifier::identifierImpl() const {
    // Only a text "id" counts. An "id" holding a number falls back to the name, just as a missing
    // one does.
    if (auto id = objc::cast<NSString>(properties_->objectForKey("id"))) {
        return id;
    }
    return name_;
}
void PSSpecifier::setIdentifierImpl(NSString* identifier) {
    // This is written through setPropertyForKeyImpl, so a null identifier removes "id" and the
    // identifier falls back to the name.
    setPropertyForKeyImpl(identifier, NSString::from("id").get());
}
void PSSpecifier::setNameImpl(NSString* name) {
    name_ = Ref<NSString>::retaining(name);
}

Ref<NSObject> PSSpecifier::performGetterImpl() const {
    // The getter gets the row as its only argument, and its answer is returned as is. The
    // const_cast is needed because the getter's signature takes a non-const row.
    return objc::sendIfImplemented<Ref<NSObject>(PSSpecifier*)>(target_.lock().get(), getter_,
                                                                const_cast<PSSpecifier*>(this));
}
void PSSpecifier::performSetterImpl(NSObject* value) {
    // The setter gets the value first and the row second.
    objc::sendIfImplemented<void(NSObject*, PSSpecifier*)>(target_.lock().get(), setter_, value,
                                                           this);
}
