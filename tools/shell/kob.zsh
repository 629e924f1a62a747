# kob for zsh: runs kob and, when it was left with G on an entry (or with Enter, where
# KOB.CFG sets Enter to leave: by default it lists the file), changes the shell to that
# entry's directory. Source it from ~/.zshrc:
#   source /path/to/kob.zsh
kob() {
  local kob_cd_file kob_status kob_target
  kob_cd_file=$(mktemp "${TMPDIR:-/tmp}/kob-cd.XXXXXX") || return 1
  KOB_CD_FILE=$kob_cd_file command kob "$@"
  kob_status=$?
  # kob writes the path with no line end: the whole file is the path, whatever bytes
  # it holds (a line feed in a directory's name too).
  kob_target=
  IFS= read -r -d '' kob_target < "$kob_cd_file" || :
  rm -f -- "$kob_cd_file"
  if [[ -n $kob_target && -d $kob_target ]]; then
    cd -- "$kob_target" || return
  fi
  return $kob_status
}
