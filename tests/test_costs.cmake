# Read by ctest after the test programs' lists of discovered tests: the
# longest of those tests, with their seconds on an idle machine (under the
# sanitizers), so that ctest starts them first on a fresh clone, before it
# has measured times of its own, and allows each its time limit: the time
# factor times its seconds (those under the floor keep the limit every test
# has). A test no longer listed is passed over.
set(varnok_test_costs
  "test_e2e_TESTS|TurnsOnWorld.TenTurnsCarryEveryMissionToItsEndAndKeepTheDestroyedDead|17"
  "test_world_TESTS|CampaignSaveSet.ASaveKilledAtAnyPointLeavesTheOldSetOrTheNewOne|17"
  "test_world_TESTS|SampleWorld.SameRunSameBytes|11"
  "test_world_TESTS|CampaignSaveSet.AHardLinkSnapshotOfAKilledSaveLoadsLikeTheOriginal|8"
  "test_e2e_TESTS|CampaignTurnsOnWorld.TheSameRunTwiceWritesTheSameBytesAndAKilledSaveChangesNothing|6"
  "test_world_TESTS|CampaignSaveSet.WithoutExchangingRenamesASortieWrittenInPlaceIsKeptWhole|6"
  "test_shell_TESTS|SaveSequenceTest.ASaveThatWaitedPastAnotherProgramsHoldSaysSaveAgain|5"
  "test_e2e_TESTS|SunkShipsOnWorld.ASunkShipNeverComesBackAndItsGroupCountsTheLivingOnly|5"
  "test_world_TESTS|CampaignSaveSet.OnADiskWithoutLinksEverySaveLeavesOneWholeSet|5"
  "test_world_TESTS|CampaignSaveSet.AFailedWriteAtAnyFileLeavesEveryFileAsItWas|5"
  "test_world_TESTS|CampaignSaveSet.APutInStoppedAtAnyLengthIsFinishedAndNoStepLosesTheLastCopy|4"
  "test_e2e_TESTS|SupplyWarOnWorld.EveryTurnSuppliesEverySideAndAttacksTheEnemysSupply|3"
  "test_e2e_TESTS|AdvisorsOnNewCampaign.YesToEveryProposalThenTwoSavesShowNoBoxTurnAfterTurn|3"
)
foreach(entry IN LISTS varnok_test_costs)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 list)
  list(GET entry 1 name)
  list(GET entry 2 seconds)
  if(DEFINED ${list})
    list(FIND ${list} "${name}" at)
    if(NOT at EQUAL -1)
      set(limit ${varnok_test_floor_seconds})
      if(seconds GREATER limit)
        set(limit ${seconds})
      endif()
      math(EXPR limit "${varnok_test_time_factor} * ${limit}")
      set_tests_properties(${name} PROPERTIES COST ${seconds} TIMEOUT ${limit})
    endif()
  endif()
endforeach()
