"""Filters of the keldprep role.

keldprep_outcome reads one keldprepc run (its exit code, standard output and
standard error) into the host's fact; keldprep_fleet_report gathers the facts
of many hosts into the rows of the fleet report, and keldprep_fleet_csv writes
those rows as CSV. The decisions live here, in one readable place, rather than
in Jinja expressions spread over the tasks.

The text here comes from the hosts. Ansible marks what a template makes from a
registered result as unsafe, so none of it is ever templated again.
"""

import csv
import io
import json

# keldprepc's exit codes.
EXIT_READY = 0
EXIT_STOPPED = 1
EXIT_BAD_ARGUMENTS = 2
EXIT_CHECK_FOUND_WORK = 3
EXIT_STOPPED_AFTER_CHANGE = 4

NO_RESULT = 'no result'


def _summary(stdout):
    """The JSON object on the last line of standard output, or None."""
    for line in reversed(str(stdout or '').splitlines()):
        line = line.strip()
        if not line:
            continue
        if not line.startswith('{'):
            return None
        try:
            value = json.loads(line)
        except ValueError:
            return None
        return value if isinstance(value, dict) else None
    return None


def _lines_after(stderr, *prefixes):
    found = []
    for line in str(stderr or '').splitlines():
        for prefix in prefixes:
            if line.startswith(prefix):
                found.append(line[len(prefix):].strip())
    return found


def _server_changed(summary, exit_code):
    if summary is None:
        return None
    if 'serverChanged' in summary:
        changed = summary['serverChanged']
        return None if changed is None else bool(changed)
    # A keldprepc from before serverChanged: a run that ended ready has fixed
    # every setting it found out of order; anything else cannot be told.
    if exit_code == EXIT_READY and summary.get('mode') == 'run':
        return any(setting.get('before') and not setting['before'].get('inOrder')
                   for setting in summary.get('settings') or [])
    return None


def keldprep_outcome(run, check_mode=False, restore=False, work_dir=''):
    """The host's fact from the registered result of the task that ran keldprepc.

    outcome is what Ansible is to report for the host: ok, changed or failed;
    message says why a host failed, in words an operator can act on.
    """
    run = run or {}
    exit_code = run.get('rc')
    summary = _summary(run.get('stdout'))
    # Error lines and what ended a run unexpectedly, as keldprepc prints them.
    errors = _lines_after(run.get('stderr'), 'ERROR! ', '[exception] ')
    reasons = _lines_after(run.get('stderr'), 'keldprepc: ')

    last_error = None
    if summary is not None and summary.get('lastError'):
        last_error = str(summary['lastError']).strip()
    elif errors:
        # keldprepc before lastError: its error lines go to standard error.
        last_error = errors[-1]
    if exit_code == EXIT_BAD_ARGUMENTS and reasons:
        last_error = reasons[0]

    server_changed = _server_changed(summary, exit_code)
    if restore:
        mode = 'restore check' if check_mode else 'restore'
    else:
        mode = 'check' if check_mode else 'run'
    where = work_dir or 'the working folder'
    said = last_error or 'no error line; see the log file ou<ddmmyy>.log in ' + where

    outcome = 'failed'
    message = ''
    if exit_code == EXIT_READY:
        outcome = 'changed' if server_changed else 'ok'
    elif exit_code == EXIT_CHECK_FOUND_WORK and check_mode:
        outcome = 'changed'
    elif exit_code == EXIT_STOPPED:
        message = 'keldprepc stopped (exit 1), the server as it was found: ' + said
    elif exit_code == EXIT_STOPPED_AFTER_CHANGE:
        message = ('keldprepc stopped after it had changed the server (exit 4); someone must '
                   'look now: ' + said + '. The journal is in the log file ou<ddmmyy>.log in '
                   + where + '; keldprep_restore=true puts the parameters back.')
    elif exit_code == EXIT_BAD_ARGUMENTS and reasons:
        message = ('keldprepc refused its arguments (exit 2): a mistake in this host\'s '
                   'inventory (keldprep_backup_dir, keldprep_sid, keldprep_connect, '
                   'keldprep_release or the password): ' + reasons[0])
    elif exit_code == EXIT_CHECK_FOUND_WORK:
        message = 'keldprepc reported work to do (exit 3) outside check mode: ' + said
    else:
        # Not keldprepc's own answer: it could not be started, or it died.
        # Its last words, wherever they went.
        told = (str(run.get('stderr') or '').strip().splitlines() or
                str(run.get('stdout') or '').strip().splitlines() or
                [str(run.get('msg') or 'no output')])[-1]
        message = 'keldprepc did not end with one of its exit codes (%s): %s' % (exit_code, told)
        last_error = last_error or told

    return {
        'mode': mode,
        'exit_code': exit_code,
        'outcome': outcome,
        # What the task that ran keldprepc reports as changed: the server was
        # changed, even by a run that then stopped, or check mode found work.
        'changed': outcome == 'changed' or bool(server_changed),
        'message': message,
        'last_error': last_error,
        'server_changed': server_changed,
        'summary': summary,
    }


def _state_text(state, before):
    if not state:
        return ''
    found = str(state.get('found') or '')
    if state.get('inOrder'):
        word = 'in order'
    else:
        word = 'to fix' if before else 'not in order'
    return word + ': ' + found if found else word


def _yes_no(value):
    return '' if value is None else ('yes' if value else 'no')


def keldprep_fleet_report(hosts, hostvars, fact='keldprep_result'):
    """Rows of the fleet report, one a host, and the settings named in any of them."""
    setting_names = []
    rows = []
    for host in hosts:
        result = hostvars[host].get(fact) if host in hostvars else None
        row = {'host': host, 'mode': '', 'release': '', 'instance': '', 'backup_dir': '',
               'outcome': NO_RESULT, 'exit_code': '', 'keldprepc_outcome': '',
               'server_changed': '', 'instance_status': '', 'settings': {},
               'last_error': ''}
        if not result:
            row['last_error'] = ('keldprepc did not run on this host: it was unreachable or a '
                                 'step before the run failed (see the play\'s output)')
            rows.append(row)
            continue
        summary = result.get('summary') or {}
        row.update({
            'mode': result.get('mode') or '',
            'release': summary.get('release') or '',
            'instance': summary.get('instance') or '',
            'backup_dir': summary.get('backupDir') or '',
            'outcome': result.get('outcome') or '',
            'exit_code': '' if result.get('exit_code') is None else str(result['exit_code']),
            'keldprepc_outcome': summary.get('outcome') or '',
            'server_changed': _yes_no(result.get('server_changed')),
            'instance_status': summary.get('instanceStatus') or '',
            'last_error': result.get('last_error') or '',
        })
        for setting in summary.get('settings') or []:
            name = str(setting.get('name') or '')
            if name not in setting_names:
                setting_names.append(name)
            action = setting.get('action')
            row['settings'][name] = {
                'before': _state_text(setting.get('before'), True),
                'after': _state_text(setting.get('after'), False),
                'action': '' if action in (None, 'none') else str(action),
            }
        rows.append(row)
    for row in rows:
        for name in setting_names:
            row['settings'].setdefault(name, {'before': '', 'after': '', 'action': ''})
    return {'settings': setting_names, 'rows': rows}


# A spreadsheet takes a cell that begins with one of these as a formula.
_FORMULA_STARTS = ('=', '+', '-', '@', '\t', '\r')


def _cell(value):
    text = str(value)
    return "'" + text if text.startswith(_FORMULA_STARTS) else text


def keldprep_fleet_csv(report, delimiter=','):
    """The report as CSV: a header line, then one line a host, CR LF line ends."""
    out = io.StringIO()
    writer = csv.writer(out, delimiter=delimiter, lineterminator='\r\n',
                        quoting=csv.QUOTE_MINIMAL)
    header = ['host', 'mode', 'release', 'instance', 'backup folder', 'outcome', 'exit code',
              'keldprepc outcome', 'server changed', 'instance status']
    for name in report['settings']:
        header += [name + ': before', name + ': after', name + ': work']
    writer.writerow(header + ['last error'])
    for row in report['rows']:
        line = [row['host'], row['mode'], row['release'], row['instance'], row['backup_dir'],
                row['outcome'], row['exit_code'], row['keldprepc_outcome'],
                row['server_changed'], row['instance_status']]
        for name in report['settings']:
            setting = row['settings'][name]
            line += [setting['before'], setting['after'], setting['action']]
        writer.writerow([_cell(value) for value in line + [row['last_error']]])
    return out.getvalue()


class FilterModule(object):
    def filters(self):
        return {
            'keldprep_outcome': keldprep_outcome,
            'keldprep_fleet_report': keldprep_fleet_report,
            'keldprep_fleet_csv': keldprep_fleet_csv,
        }
