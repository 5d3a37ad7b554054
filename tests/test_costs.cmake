# Read by ctest after the test programs' lists of discovered tests: the
# longest of those tests, with their cost in seconds as measured under load,
# so that ctest starts them first on a fresh clone, before it has measured
# times of its own. A test no longer listed is passed over.
set(varnok_test_costs
  "test_e2e_TESTS|TurnsOnWorld.TenTurnsCarryEveryMissionToItsEndAndKeepTheDestroyedDead|440"
  "test_e2e_TESTS|CampaignTurnsOnWorld.TheSameRunTwiceWritesTheSameBytesAndAKilledSaveChangesNothing|130"
  "test_world_TESTS|CampaignSaveSet.ASaveKilledAtAnyPointLeavesTheOldSetOrTheNewOne|90"
  "test_e2e_TESTS|SunkShipsOnWorld.ASunkShipNeverComesBackAndItsGroupCountsTheLivingOnly|70"
  "test_e2e_TESTS|AdvisorsOnNewCampaign.YesToEveryProposalThenTwoSavesShowNoBoxTurnAfterTurn|50"
  "test_e2e_TESTS|SupplyWarOnWorld.EveryTurnSuppliesEverySideAndAttacksTheEnemysSupply|45"
)
foreach(entry IN LISTS varnok_test_costs)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 list)
  list(GET entry 1 name)
  list(GET entry 2 cost)
  if(DEFINED ${list})
    list(FIND ${list} "${name}" at)
    if(NOT at EQUAL -1)
      set_tests_properties(${name} PROPERTIES COST ${cost})
    endif()
  endif()
endforeach()
