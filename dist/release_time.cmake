# The release's time, from which every dated file the build makes takes its date
# (the man pages, the AppStream metadata, the archives), so that two builds of one
# commit agree byte for byte: SOURCE_DATE_EPOCH where it is set, else the commit's
# time, as git archive wrote it into dist/commit-time or as git tells it.
#   BBSADS_RELEASE_EPOCH   seconds since 1970 (UTC)
#   BBSADS_RELEASE_DATE    YYYY-MM-DD (UTC)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(BBSADS_RELEASE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/commit-time BBSADS_RELEASE_EPOCH LIMIT_COUNT 1)
  if(NOT BBSADS_RELEASE_EPOCH MATCHES "^[0-9]+$")
    find_package(Git QUIET)
    if(GIT_FOUND)
      # Only this tree's own repository: a copy of it inside another one is not a commit of it.
      execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                      OUTPUT_VARIABLE top_level OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      file(REAL_PATH "${CMAKE_SOURCE_DIR}" source_dir)
      if(top_level STREQUAL source_dir)
        execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                        OUTPUT_VARIABLE BBSADS_RELEASE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        # A new commit is a new release time: the build configures again when
        # HEAD moves (its log grows with every commit and checkout).
        execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --git-path logs/HEAD WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                        OUTPUT_VARIABLE head_log OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(head_log)
          file(REAL_PATH "${head_log}" head_log BASE_DIRECTORY ${CMAKE_SOURCE_DIR})
          if(EXISTS "${head_log}")
            set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${head_log}")
          endif()
        endif()
      endif()
    endif()
  endif()
endif()
if(NOT BBSADS_RELEASE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "No release time: set SOURCE_DATE_EPOCH (seconds since 1970), build from a git checkout, "
                      "or from an archive made by make dist")
endif()
# string(TIMESTAMP) reads SOURCE_DATE_EPOCH.
set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${BBSADS_RELEASE_EPOCH})
string(TIMESTAMP BBSADS_RELEASE_DATE "%Y-%m-%d" UTC)
if(saved_epoch STREQUAL "")
  unset(ENV{SOURCE_DATE_EPOCH})
else()
  set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
endif()
