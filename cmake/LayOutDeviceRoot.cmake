# Lays out a device root as a package would on a phone:
#   cmake -DROOT=... -DDYLIB=... -DFILTER=... -P LayOutDeviceRoot.cmake
set(libraries "${ROOT}/Library/MobileSubstrate/DynamicLibraries")
file(MAKE_DIRECTORY "${libraries}" "${ROOT}/var/mobile/Library/Preferences")
file(COPY_FILE "${DYLIB}" "${libraries}/Lumin.dylib" ONLY_IF_DIFFERENT)
file(COPY_FILE "${FILTER}" "${libraries}/Lumin.plist" ONLY_IF_DIFFERENT)
# On the phone /User and /var/mobile are one folder.
if(NOT EXISTS "${ROOT}/User" AND NOT IS_SYMLINK "${ROOT}/User")
    file(CREATE_LINK "var/mobile" "${ROOT}/User" SYMBOLIC)
endif()

# LuminPrefs: the bundle folder with its executable and resources, and the
# entry that puts it on the Settings app's list.
if(PREFS)
    set(bundle "${ROOT}/Library/PreferenceBundles/LuminPrefs.bundle")
    set(entries "${ROOT}/Library/PreferenceLoader/Preferences")
    file(MAKE_DIRECTORY "${bundle}" "${entries}")
    file(COPY_FILE "${PREFS}" "${bundle}/LuminPrefs" ONLY_IF_DIFFERENT)
    file(GLOB resources "${PREFS_RESOURCES}/*")
    foreach(resource IN LISTS resources)
        get_filename_component(name "${resource}" NAME)
        file(COPY_FILE "${resource}" "${bundle}/${name}" ONLY_IF_DIFFERENT)
    endforeach()
    file(COPY_FILE "${PREFS_ENTRY}" "${entries}/LuminPrefs.plist" ONLY_IF_DIFFERENT)
endif()
