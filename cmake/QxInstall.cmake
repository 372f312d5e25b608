# What `cmake --install` puts under its prefix, the deliverables alone:
#   bin/                 qxCLI and ylcc
#   lib/                 every shared library, the Java bridge's where it is built, and
#                        what a host's build reads: quixa.pc and the CMake package quixa
#   include/qxcompiler/  the C interface and the class, with every header they include
#   share/java/          the bridge's host classes, where they are built
# Programs and libraries find ours by run paths from where they lie, and the host's
# build files name the prefix from where they lie, so the prefix holds nothing of the
# build folder and may be moved whole.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The package's version is the home-automation compiler's own, "4.01.01.14" read as 4.1.1.14.
file(STRINGS ${PROJECT_SOURCE_DIR}/qxcompiler/text/QxConstants.h QX_VERSION_LINE REGEX "CORE_VERION")
string(REGEX MATCH "\"([0-9.]+)\"" QX_VERSION_TEXT "${QX_VERSION_LINE}")
string(REPLACE "." ";" QX_VERSION_PARTS "${CMAKE_MATCH_1}")
list(TRANSFORM QX_VERSION_PARTS REPLACE "^0+([0-9])" "\\1")
list(JOIN QX_VERSION_PARTS "." QX_VERSION)

# The headers a host includes: the C interface, the class, and what the class includes.
set(QX_PUBLIC_HEADERS
  qxcompiler/CQxCompiler.h
  qxcompiler/QXCompiler.h
  qxcompiler/QXFileType.h
  qxcompiler/emit/QXFileInfo.h
  qxcompiler/model/SLogInfo.h)

set(QX_PROGRAMS qxCLI ylcc)
file(RELATIVE_PATH QX_BIN_TO_LIB ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
set_target_properties(${QX_PROGRAMS} PROPERTIES INSTALL_RPATH "$ORIGIN/${QX_BIN_TO_LIB}")
install(TARGETS ${QX_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# A host links qxcompiler, which the CMake package offers as quixa::qxcompiler; the
# other libraries are there for it to load, and the bridge for a Java VM.
get_property(QX_DELIVERED_LIBRARIES GLOBAL PROPERTY QX_DELIVERED_LIBRARIES)
set_target_properties(${QX_DELIVERED_LIBRARIES} PROPERTIES INSTALL_RPATH "$ORIGIN")
set(QX_LOADED_LIBRARIES ${QX_DELIVERED_LIBRARIES})
list(REMOVE_ITEM QX_LOADED_LIBRARIES qxcompiler qxcompiler-jni-native)
install(TARGETS qxcompiler EXPORT quixa
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS ${QX_LOADED_LIBRARIES} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
foreach(header IN LISTS QX_PUBLIC_HEADERS)
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${folder})
endforeach()

# The bridge and its jar are built by a whole build, not by scripts/example.sh: an
# install after that leaves them out.
if(TARGET qxcompiler-jni-native)
  install(TARGETS qxcompiler-jni-native LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} OPTIONAL)
endif()
if(TARGET qxcompiler-jni-java)
  get_target_property(QX_HOST_JAR qxcompiler-jni-java JAR_FILE)
  install(FILES ${QX_HOST_JAR} DESTINATION ${CMAKE_INSTALL_DATADIR}/java OPTIONAL)
endif()

# find_package(quixa CONFIG): the package needs nothing else, so its targets file is
# its config file.
set(QX_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/quixa)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/quixaConfigVersion.cmake
  VERSION ${QX_VERSION} COMPATIBILITY SameMajorVersion)
install(EXPORT quixa FILE quixaConfig.cmake NAMESPACE quixa:: DESTINATION ${QX_PACKAGE_DIR})
install(FILES ${PROJECT_BINARY_DIR}/quixaConfigVersion.cmake DESTINATION ${QX_PACKAGE_DIR})

# pkg-config's quixa: the prefix is taken from where the file lies.
set(QX_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH QX_PC_TO_PREFIX /${QX_PC_DIR} /)
string(REGEX REPLACE "/$" "" QX_PC_TO_PREFIX "${QX_PC_TO_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/quixa.pc.in ${PROJECT_BINARY_DIR}/quixa.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/quixa.pc DESTINATION ${QX_PC_DIR})
