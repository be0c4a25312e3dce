# Windows (mingw-w64): the folder that runs as it stands on Windows, kobalnch-windows/ in the
# build folder, and its zip kobalnch-windows.zip: kobalnch.exe with every DLL and plugin it
# loads (Qt's Core, Gui and Widgets, the windows platform plugin, the styles, and the
# compiler's C++, GCC and thread run times). Made by every build. Included by the top-level
# CMakeLists.txt.
set(KOBALNCH_WINDOWS_FOLDER ${CMAKE_BINARY_DIR}/kobalnch-windows)
set(KOBALNCH_WINDOWS_ZIP ${CMAKE_BINARY_DIR}/kobalnch-windows.zip)

# The compiler's run-time DLLs, where the compiler finds them (as Debian's mingw-w64 does; a
# compiler that does not, or another one, leaves the gathering to Qt's windeployqt).
if(NOT MINGW)
  return()
endif()
set(kobalnch_runtime_dlls "")
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
    message(WARNING "${dll} not found by ${CMAKE_CXX_COMPILER}: kobalnch-windows/ is not made")
    return()
  endif()
  list(APPEND kobalnch_runtime_dlls ${found})
endforeach()

find_program(KOBALNCH_ZIP zip REQUIRED)
find_program(KOBALNCH_STRIP NAMES ${CMAKE_STRIP} x86_64-w64-mingw32-strip REQUIRED)

set(folder ${KOBALNCH_WINDOWS_FOLDER})
set(kobalnch_folder_dlls "")
foreach(dll Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libstdc++-6.dll libgcc_s_seh-1.dll
    libwinpthread-1.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll)
  list(APPEND kobalnch_folder_dlls ${folder}/${dll})
endforeach()
add_custom_command(OUTPUT ${KOBALNCH_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${folder} ${KOBALNCH_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}/platforms ${folder}/styles
  COMMAND ${KOBALNCH_STRIP} -o ${folder}/kobalnch.exe $<TARGET_FILE:kobalnch>
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui>
          $<TARGET_FILE:Qt6::Widgets> ${kobalnch_runtime_dlls} ${folder}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>
          ${folder}/platforms
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> ${folder}/styles
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${folder}/LICENSE.txt
  # Without their debugging sections, which Windows never loads.
  COMMAND ${KOBALNCH_STRIP} --strip-debug ${kobalnch_folder_dlls}
  COMMAND ${KOBALNCH_ZIP} -q -r -X ${KOBALNCH_WINDOWS_ZIP} kobalnch-windows
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS kobalnch ${kobalnch_runtime_dlls}
  COMMENT "Making kobalnch-windows/ and kobalnch-windows.zip"
  VERBATIM)
add_custom_target(kobalnch_windows_folder ALL DEPENDS ${KOBALNCH_WINDOWS_ZIP})
