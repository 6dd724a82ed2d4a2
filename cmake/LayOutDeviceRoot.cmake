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
