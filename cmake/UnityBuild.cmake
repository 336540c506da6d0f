# A target's files are compiled together, up to 16 in one compiler run: Qt's
# headers are read once a batch instead of once a file, which halves the build
# on two cores. -DCMAKE_UNITY_BUILD=OFF builds file by file. A name in a
# file's unnamed namespace must then not be defined again in another file of
# the same target.
if(NOT DEFINED CMAKE_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON CACHE BOOL "Compile each target's files in batches")
endif()
if(NOT DEFINED CMAKE_UNITY_BUILD_BATCH_SIZE)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 16 CACHE STRING "Files in one batch")
endif()
