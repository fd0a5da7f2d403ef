# Unity batches smaller than the default for the targets whose batches of eight compiled longest
# (scripts/build_cost, 17 to 22 CPU-s each): one batch is the unit a change to one of its files
# recompiles, and the longest unit bounds how fast a many-core build can go. Smaller batches
# parse the shared headers more often, so only these targets get them.
set(VANTREL_UNITY_BATCHES
  vantrel_editor 6
  tavik_cli 4
  editor_ui_tests 5
  editor_core_tests 5
  editor_export_rules_tests 2
  vantrel_qml_tests 5)

function(vantrel_size_unity_batches)
  set(pairs ${VANTREL_UNITY_BATCHES})
  while(pairs)
    list(POP_FRONT pairs target size)
    if(TARGET ${target})
      set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE ${size})
    endif()
  endwhile()
endfunction()
